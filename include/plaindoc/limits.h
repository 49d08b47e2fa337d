// The limits that every part of Plaindoc shares: the range of the line length and
// the largest input converted. Defined here only; the public header includes it.
#pragma once

#include <cstdint>
#include <string_view>

namespace plaindoc {

inline constexpr int kMinLineLength = 32;
inline constexpr int kMaxLineLength = 250;
inline constexpr int kDefaultLineLength = 79;

// The largest input, in bytes, that is converted; one byte more is refused.
inline constexpr std::int32_t MaxFileSize = 409600;

// The extension of the output files when none is chosen.
inline constexpr std::string_view kDefaultOutputType = "txt";

}  // namespace plaindoc
