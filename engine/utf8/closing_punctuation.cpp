#include "engine/utf8/closing_punctuation.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>

namespace plaindoc {

namespace {

constexpr std::string_view kClosingAscii = ".,:;!?)]}'\"";

// "Other" punctuation that stands between words rather than after one: the
// inverted marks that open a Spanish sentence, bullets and middle dots.
constexpr std::array<utf8proc_int32_t, 9> kStandingApart = {0x00A1, 0x00B7, 0x00BF, 0x2022, 0x2023,
                                                            0x2027, 0x2043, 0x30FB, 0xFF65};

}  // namespace

bool StartsLeaningOnWord(std::string_view text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  if (first < 0x80)
    return first == ' ' || kClosingAscii.find(text.front()) != std::string_view::npos;
  utf8proc_int32_t cp = 0;
  if (utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                       static_cast<utf8proc_ssize_t>(text.size()), &cp) < 1) {
    return false;
  }
  if (std::ranges::find(kStandingApart, cp) != kStandingApart.end()) return false;
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
      return true;
    default:
      return false;
  }
}

std::string_view BracketedPartOf(std::string_view word) {
  // Up to the "]" that closes the first "[": a target may hold brackets of its
  // own (http://[::1]/), and what follows it may be another bracketed word.
  std::size_t open = 0;  // the brackets opened before `from`, and not closed
  for (std::size_t from = 0;;) {
    const std::size_t close = word.find(']', from);
    if (close == std::string_view::npos) return word;
    open += static_cast<std::size_t>(std::count(word.begin() + static_cast<std::ptrdiff_t>(from),
                                                word.begin() + static_cast<std::ptrdiff_t>(close),
                                                '['));
    if (open <= 1) {
      // Only punctuation or another bracketed word may go on the next line: a
      // word that merely starts with brackets ("[a]bc") is held whole.
      const std::string_view rest = word.substr(close + 1);
      const bool apart = rest.empty() || rest.front() == '[' || StartsLeaningOnWord(rest);
      return apart ? word.substr(0, close + 1) : word;
    }
    --open;
    from = close + 1;
  }
}

}  // namespace plaindoc
