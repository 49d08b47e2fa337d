#pragma once

#include <algorithm>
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

}  // namespace plaindoc
