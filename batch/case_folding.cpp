#include "batch/case_folding.h"

#include <utf8proc.h>

namespace plaindoc {

// Full folding gives some characters more than one (U+00DF); of those, only the
// title-case Greek letters and U+1E9E have a simple folding as well, and it is their
// lower case. U+0130's folding is Turkish only.
char16_t FoldedCase(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 32 : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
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

}  // namespace plaindoc
