#pragma once

namespace plaindoc {

// Case folding of the engine: only A to Z, every other byte unchanged.
constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

}  // namespace plaindoc
