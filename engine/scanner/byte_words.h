#pragma once

// Eight bytes at a time: which bytes of a word equal a given byte. Lets the scanner
// pass over ordinary text a word at a time instead of a byte at a time.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace plaindoc {

inline constexpr std::size_t kWordBytes = 8;

// The kWordBytes bytes at `at` as one word, the first byte lowest.
inline std::uint64_t LoadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// 0x80 in every byte of `word` that equals `c`, 0 in every other byte. Exact per
// byte: no carry crosses from one byte to the next.
constexpr std::uint64_t BytesEqual(std::uint64_t word, char c) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x =
      word ^ (std::uint64_t{0x0101010101010101} * static_cast<unsigned char>(c));
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// 0x80 in every byte of `word` below `n` (at most 0x80), 0 in every other byte.
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned char n) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  // A byte's low seven bits plus 0x80 - n reach 0x80 exactly when the byte is n or
  // more, and never carry into the next byte.
  const std::uint64_t at_least = (word & kLow7) + std::uint64_t{0x0101010101010101} * (0x80 - n);
  return ~(at_least | word) & 0x8080808080808080;
}

// The first kWordBytes bytes of `text` as one word, the first byte lowest, zero
// past the end of the text.
constexpr std::uint64_t PackBytes(std::string_view text) {
  std::uint64_t word = 0;
  const std::size_t size = text.size() < kWordBytes ? text.size() : kWordBytes;
  for (std::size_t i = 0; i < size; ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  return word;
}

// Writes `word` to the kWordBytes bytes at `at`, the lowest byte first.
inline void StoreWord(char* at, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(at, &word, sizeof word);
}

// The bytes of `word` from the first `size` on set to 0.
constexpr std::uint64_t KeepBytes(std::uint64_t word, std::size_t size) {
  return size >= kWordBytes ? word : word & ((std::uint64_t{1} << (8 * size)) - 1);
}

// 0x80 in every byte that a BytesEqual mask does not mark.
constexpr std::uint64_t Unmarked(std::uint64_t mask) {
  return ~mask & 0x8080808080808080;
}

// The index of the first byte that a BytesEqual mask marks; kWordBytes for none.
constexpr std::size_t FirstMarked(std::uint64_t mask) {
  return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

}  // namespace plaindoc
