// The two ways a document is read and written, shared by the engine, every front
// end and the library's options.
#pragma once

#include <cstdint>

namespace plaindoc {

enum class TextMode : std::uint8_t {
  kEightBit,  // bytes in, bytes out: the Latin-1 rules, quirks included (the default)
  kUtf8,      // decoded by its declared charset, every HTML reference, UTF-8 lines
              // counted in display columns
};

}  // namespace plaindoc
