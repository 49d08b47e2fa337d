#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace plaindoc {

// Case folding of the engine: only A to Z, every other byte unchanged.
constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Whether `a` and `b` are the same text but for the letter case of A to Z. Bytes
// alike, the commonest case, are not lowered.
constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The blanks of HTML markup, between a tag's name and its attributes and around
// an attribute's "=".
constexpr bool IsMarkupBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The bytes that end a line.
inline constexpr char kCR = 13;
inline constexpr char kLF = 10;

constexpr bool IsLineBreak(char c) {
  return c == kCR || c == kLF;
}

// Whether `c` is a letter A to Z or a to z: only these start a tag's name.
constexpr bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// The bytes that end an element's name in a tag.
constexpr bool EndsElementName(char c) {
  return IsMarkupBlank(c) || c == '/' || c == '>';
}

// LowerAscii applied to each byte of a word at once.
constexpr std::uint64_t LowerAsciiWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  // Within each byte's low seven bits, so that no sum carries into the next byte.
  const std::uint64_t low7 = word & ~kHigh;
  const std::uint64_t above_z = low7 + kOnes * (0x7F - 'Z');  // high bit: above "Z"
  const std::uint64_t from_a = low7 + kOnes * (0x80 - 'A');   // high bit: "A" or above
  const std::uint64_t upper = from_a & ~above_z & ~word & kHigh;
  return word | (upper >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

}  // namespace plaindoc
