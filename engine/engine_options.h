#pragma once

#include <cstdint>

#include "plaindoc/limits.h"

namespace plaindoc {

// How a file's bytes are read and written.
enum class TextMode : std::uint8_t {
  kEightBit,  // bytes in, bytes out: the Latin-1 rules, quirks included (the default)
  kUtf8,      // decoded by its declared charset, every HTML reference, UTF-8 lines
              // counted in display columns
};

// What a converter is set up with, once, before its first file.
struct EngineOptions {
  TextMode mode = TextMode::kEightBit;
  // UTF-8 mode: the input is UTF-8 whatever its byte-order mark or markup declares
  // (text that its caller has already decoded).
  bool input_is_utf8 = false;
  // The largest input converted, and so the size of FileBuffer.
  std::int32_t largest_input = MaxFileSize;
};

}  // namespace plaindoc
