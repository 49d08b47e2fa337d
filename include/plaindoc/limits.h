// The limits and defaults that every part of Plaindoc shares: the range of the line
// length, the largest input of each mode, the default output type and mask. Defined
// here only; the public header includes it.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "plaindoc/text_mode.h"

namespace plaindoc {

inline constexpr int kMinLineLength = 32;
inline constexpr int kMaxLineLength = 250;
inline constexpr int kDefaultLineLength = 79;

// The largest input, in bytes, that the 8-bit mode converts; one byte more is refused.
inline constexpr std::int32_t MaxFileSize = 409600;

// The same for the UTF-8 mode: 1 GiB, far above any web page.
inline constexpr std::int32_t kLargestTextInput = std::int32_t{1} << 30;

// The longest text, once decoded, that the UTF-8 mode scans: positions are 32-bit,
// with room for a step past the end. Only an input in a one-byte legacy charset,
// mostly beyond ASCII, decodes to more than twice its size.
inline constexpr std::int32_t kLongestDecodedText = std::numeric_limits<std::int32_t>::max() - 1023;

// The largest input of `mode`.
constexpr std::int32_t LargestInput(TextMode mode) {
  return mode == TextMode::kUtf8 ? kLargestTextInput : MaxFileSize;
}

// What an output file's extension is, and which files below a folder are converted,
// unless the user says otherwise.
inline constexpr std::string_view kDefaultOutputType = "txt";
inline constexpr std::string_view kWebPageMask = "*.htm*;*.sht*";

}  // namespace plaindoc
