#include "batch/wildcard.h"

#include <utf8proc.h>

namespace plaindoc {

namespace {

// The simple case folding of one UTF-16 unit: one character for one, so that a
// pattern and a name keep their lengths. Full folding gives some characters more
// than one (U+00DF); of those, only the title-case Greek letters and U+1E9E have a
// simple folding as well, and it is their lower case. U+0130's folding is Turkish only.
char16_t Folded(char16_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;  // half of a pair: no character alone
  utf8proc_int32_t folded[4];
  int last_boundclass = 0;
  const utf8proc_ssize_t n =
      utf8proc_decompose_char(c, folded, 4, UTF8PROC_CASEFOLD, &last_boundclass);
  if (n == 1 && folded[0] <= 0xFFFF) return static_cast<char16_t>(folded[0]);
  if (n > 1 && c != 0x130) {
    const utf8proc_int32_t lower = utf8proc_tolower(c);
    if (lower <= 0xFFFF) return static_cast<char16_t>(lower);
  }
  return c;
}

bool SameLetter(char16_t a, char16_t b) {
  if (a == b) return true;
  // Between two ASCII characters folding is lowering A to Z; a non-ASCII one may
  // fold to ASCII (the Kelvin sign to "k") and takes the full way.
  if (a < 0x80 && b < 0x80) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
    return lower(a) == lower(b);
  }
  return Folded(a) == Folded(b);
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
