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

// A message as a terminal shows it: each CR LF of a message of several lines
// becomes a line end of its own.
inline std::string TerminalText(std::string message) {
  for (std::size_t at = message.find("\r\n"); at != std::string::npos;
       at = message.find("\r\n", at)) {
    message.erase(at, 1);
  }
  return message;
}

}  // namespace plaindoc
