#pragma once

#include <cstdint>

namespace plaindoc {

// The largest file, in bytes, that is converted by default; also the default size
// of FileBuffer.
inline constexpr std::int32_t MaxFileSize = 409600;

// How a file's bytes are read and written.
enum class TextMode : std::uint8_t {
  kEightBit,  // bytes in, bytes out: the Latin-1 rules, quirks included (the default)
  kUtf8,      // decoded by its declared charset, every HTML reference, UTF-8 lines
              // counted in display columns
};

// What a converter is set up with, once, before its first file.
struct EngineOptions {
  TextMode mode = TextMode::kEightBit;
  // The largest input converted, and so the size of FileBuffer.
  std::int32_t largest_input = MaxFileSize;
};

}  // namespace plaindoc
