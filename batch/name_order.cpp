/*
 * Compares names unit by unit after case folding; the first difference decides.
 */
#include "batch/name_order.h"

#include <algorithm>

#include "batch/case_folding.h"

namespace plaindoc {

bool FileNameLess(std::u16string_view a, std::u16string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char16_t x = FoldedCase(a[i]);
    const char16_t y = FoldedCase(b[i]);
    if (x != y) return x < y;
  }
  // A name that is the other's beginning sorts first; exact text separates only names that fold
  // alike.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace plaindoc
