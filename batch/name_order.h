#pragma once

#include <string_view>

// The order in which the file lists show names: letter case ignored as the name
// filter ignores it, the exact text only breaking ties, so that the order never
// depends on the directory.

namespace plaindoc {

bool FileNameLess(std::u16string_view a, std::u16string_view b);

}  // namespace plaindoc
