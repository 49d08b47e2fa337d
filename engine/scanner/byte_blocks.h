#pragma once

// Sixteen bytes at a time: a bit for each byte of a block that equals a given byte.
// Finds a tag's end past its quoted values in half the steps that words take. SSE2
// where the processor has it (every x86-64 does), two words elsewhere.
#include <bit>
#include <cstdint>

#include "engine/scanner/byte_words.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace plaindoc {

inline constexpr std::size_t kBlockBytes = 16;

// Bit i of the result for byte i of a BytesEqual mask (0x80 in each marked byte).
constexpr std::uint32_t MarkedBits(std::uint64_t mask) {
  // Each byte's mark moved to bit 8k, then gathered into the top byte: the shifts
  // of the multiplier send bit 8k to bit 56 + k, and no two products meet.
  return static_cast<std::uint32_t>(((mask >> 7) * std::uint64_t{0x0102040810204080}) >> 56);
}

// The block's bits from its two words, as the block would give them without SSE2.
inline std::uint32_t EqualBitsOfWords(const char* at, char c) {
  return MarkedBits(BytesEqual(LoadWord(at), c)) |
         MarkedBits(BytesEqual(LoadWord(at + kWordBytes), c)) << kWordBytes;
}

#if defined(__SSE2__) && defined(__x86_64__)
class ByteBlock {
 public:
  // The kBlockBytes bytes at `at`, which need no alignment.
  explicit ByteBlock(const char* at)
      : block_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))) {}

  // Bit i set where byte i equals `c`.
  std::uint32_t Equal(char c) const {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block_, _mm_set1_epi8(c))));
  }

  // Bit i set where byte i with its 0x20 bit set equals `c`: a lower-case letter
  // `c` in either case.
  std::uint32_t EqualFolded(char c) const {
    const __m128i folded = _mm_or_si128(block_, _mm_set1_epi8(0x20));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8(c))));
  }

  // The block's first kWordBytes bytes, as LoadWord gives them.
  std::uint64_t FirstWord() const { return static_cast<std::uint64_t>(_mm_cvtsi128_si64(block_)); }

 private:
  __m128i block_;
};
#else
class ByteBlock {
 public:
  explicit ByteBlock(const char* at) : at_(at) {}
  std::uint32_t Equal(char c) const { return EqualBitsOfWords(at_, c); }
  std::uint32_t EqualFolded(char c) const {
    constexpr std::uint64_t kFold = 0x2020202020202020;
    return MarkedBits(BytesEqual(LoadWord(at_) | kFold, c)) |
           MarkedBits(BytesEqual(LoadWord(at_ + kWordBytes) | kFold, c)) << kWordBytes;
  }
  std::uint64_t FirstWord() const { return LoadWord(at_); }

 private:
  const char* at_;
};
#endif

// The index of the first byte that a mask of Equal marks; 32 for none.
constexpr std::size_t FirstBit(std::uint32_t bits) {
  return static_cast<std::size_t>(std::countr_zero(bits));
}

// The index of the last byte that a mask of Equal marks, which must mark one.
constexpr std::size_t LastBit(std::uint32_t bits) {
  return static_cast<std::size_t>(31 - std::countl_zero(bits));
}

}  // namespace plaindoc
