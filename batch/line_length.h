#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/integer_text.h"
#include "plaindoc/limits.h"

namespace plaindoc {

// The line length that a typed text stands for: the number brought into 32..250,
// or 32 for a text that is no number at all.
inline int ReadLineLength(std::string_view text) {
  const auto value = ParseInteger(text);
  if (!value) return kMinLineLength;
  return std::clamp<int>(*value, kMinLineLength, kMaxLineLength);
}

// The line length that a command line's argument stands for: an optional sign and
// decimal digits, nothing else; any such number is brought into 32..250, however
// large. Nothing for any other text.
std::optional<int> LineLengthArgument(std::string_view text);

// The message for an argument that is no line length.
std::string NotALineLength(std::string_view text);

}  // namespace plaindoc
