#pragma once

#include <string_view>

namespace plaindoc {

// The application's title: the window caption and the caption of error boxes.
inline constexpr std::string_view kAppTitle = "Plaindoc v1.2/32-bit";

}  // namespace plaindoc
