#include "batch/wildcard.h"

#include <utf8proc.h>

#include "batch/case_folding.h"

namespace plaindoc {

namespace {

bool SameLetter(char16_t a, char16_t b) {
  // A non-ASCII character may fold to an ASCII one: the Kelvin sign to "k".
  return a == b || FoldedCase(a) == FoldedCase(b);
}

// Greedy matching that backs up to the last "*": linear in practice, never exponential.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t star = std::u16string_view::npos;  // position of the last "*" seen in the pattern
  std::size_t star_name = 0;                     // where in the name that "*" currently ends
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesMask(std::u16string_view name, std::u16string_view mask) {
  while (true) {
    const std::size_t end = mask.find(u';');
    const std::u16string_view pattern = mask.substr(0, end);
    if (!pattern.empty() && MatchesPattern(name, pattern)) return true;
    if (end == std::u16string_view::npos) return false;
    mask.remove_prefix(end + 1);
  }
}

std::u16string DecodeFileName(std::string_view bytes) {
  // The system's decoder drops a byte-order mark at the start, as of any text.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::u16string text;
  text.reserve(bytes.size());
  const auto* at = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(bytes.size());
  while (left > 0) {
    utf8proc_int32_t c = 0;
    utf8proc_ssize_t used = utf8proc_iterate(at, left, &c);
    if (used <= 0) {
      c = 0xFFFD;
      used = 1;
    }
    if (c > 0xFFFF) {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
    at += used;
    left -= used;
  }
  return text;
}

}  // namespace plaindoc
