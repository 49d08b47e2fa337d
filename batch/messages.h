#pragma once

#include <string>
#include <string_view>

#include "plaindoc/limits.h"

namespace plaindoc {

// The maker's home page, named by the too-large message and the About box.
inline constexpr std::string_view kHomePage = "https://plaindoc.example.org/";

// The text shown for a file larger than MaxFileSize; its two lines are joined by CR LF.
inline std::string TooLargeMessage() {
  return "This file is larger than " + std::to_string(MaxFileSize) +
         " bytes and cannot be converted. \r\n"
         "Contact the author and ask for a better version! " +
         std::string(kHomePage);
}

}  // namespace plaindoc
