#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plaindoc/limits.h"

namespace plaindoc {

// The maker's home page, named by the too-large message and the About box.
inline constexpr std::string_view kHomePage = "https://plaindoc.example.org/";

// The text shown for a file larger than the largest input of `mode`; the 8-bit
// mode's two lines are joined by CR LF.
inline std::string TooLargeMessage(TextMode mode) {
  if (mode == TextMode::kUtf8) {
    return "This file is larger than " + std::to_string(kLargestTextInput) + " bytes, or than " +
           std::to_string(kLongestDecodedText) +
           " bytes once decoded, and cannot be converted in the UTF-8 mode.";
  }
  return "This file is larger than " + std::to_string(MaxFileSize) +
         " bytes and cannot be converted. \r\n"
         "Contact the author and ask for a better version! " +
         std::string(kHomePage);
}

// The library's text for an input of `size` bytes refused under the largest input
// `limit`: larger than it, or too long once decoded.
inline std::string InputTooLargeText(std::size_t size, std::int32_t limit) {
  if (size > static_cast<std::size_t>(limit)) {
    return "input of " + std::to_string(size) + " bytes is larger than the limit of " +
           std::to_string(limit) + " bytes";
  }
  return "input of " + std::to_string(size) + " bytes is longer than " +
         std::to_string(kLongestDecodedText) + " bytes once decoded";
}

// A file whose conversion ran out of memory: that file is left, without an output
// (an old one stays as it was), and the run goes on.
inline constexpr std::string_view kNotEnoughMemory = "Not enough memory to convert this file";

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
