#pragma once

#include <cstdint>

#include "plaindoc/limits.h"

namespace plaindoc {

// What a converter is set up with, once, before its first file.
struct EngineOptions {
  TextMode mode = TextMode::kEightBit;
  // UTF-8 mode: the input is UTF-8 whatever its byte-order mark or markup declares
  // (text that its caller has already decoded).
  bool input_is_utf8 = false;
  // The largest input converted; 0 for the mode's own, LargestInput(mode).
  std::int32_t largest_input = 0;
  TextChoices text = {};
};

// The largest input that `options` let through.
constexpr std::int32_t LargestInputOf(const EngineOptions& options) {
  return options.largest_input > 0 ? options.largest_input : LargestInput(options.mode);
}

}  // namespace plaindoc
