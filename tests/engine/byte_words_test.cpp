// The word-at-a-time helpers must agree with their byte-at-a-time meaning for every
// byte value in every position, whatever its neighbours.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_blocks.h"
#include "engine/scanner/byte_words.h"

namespace plaindoc::testing {
namespace {

// Byte i lands in bits 8i to 8i+7 whatever the host's byte order, so {0x61, 0x62, 0, ...} gives
// 0x6261. Each byte is widened to 64 bits first, because shifting a promoted int by 32 or more is
// undefined.
std::uint64_t Pack(const std::array<unsigned char, kWordBytes>& bytes) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < kWordBytes; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
  return word;
}

unsigned char ByteOf(std::uint64_t word, std::size_t i) {
  return static_cast<unsigned char>(word >> (8 * i));
}

// Words in which every position in turn takes every byte value, among neighbours
// that are random, all zero or all 0xFF, so that a carry or borrow would show.
template <typename Check>
void ForEveryByteInEveryPosition(Check check) {
  // The fixed seed gives the same neighbours on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int neighbours = 0; neighbours < 3; ++neighbours) {
    for (std::size_t at = 0; at < kWordBytes; ++at) {
      for (int value = 0; value < 256; ++value) {
        std::array<unsigned char, kWordBytes> bytes;
        for (unsigned char& b : bytes) {
          b = neighbours == 0 ? static_cast<unsigned char>(random()) : neighbours == 1 ? 0 : 0xFF;
        }
        // Set after the fill, so the value under test replaces whatever neighbour byte stood
        // there.
        bytes[at] = static_cast<unsigned char>(value);
        check(bytes);
      }
    }
  }
}

TEST(ByteWords, BytesEqualMarksExactlyTheEqualBytes) {
  for (const char c : {'<', '&', '>', '\r', '\n', ' ', '\0', '\x80', '\xFF'}) {
    ForEveryByteInEveryPosition([c](const std::array<unsigned char, kWordBytes>& bytes) {
      const std::uint64_t mask = BytesEqual(Pack(bytes), c);
      for (std::size_t i = 0; i < kWordBytes; ++i) {
        // A match must give exactly 0x80 and every other byte exactly 0, so a mark that spills
        // into a neighbour fails. The cast matters for '\x80' and '\xFF', which are negative where
        // char is signed and would never equal an unsigned byte. ASSERT_EQ leaves only the lambda,
        // so later words are still checked.
        ASSERT_EQ(ByteOf(mask, i), bytes[i] == static_cast<unsigned char>(c) ? 0x80 : 0)
            << "byte " << i << " of a word compared with " << int(c);
      }
    });
  }
}

TEST(ByteWords, LowerAsciiWordLowersEachByteAsLowerAscii) {
  ForEveryByteInEveryPosition([](const std::array<unsigned char, kWordBytes>& bytes) {
    const std::uint64_t lowered = LowerAsciiWord(Pack(bytes));
    for (std::size_t i = 0; i < kWordBytes; ++i) {
      ASSERT_EQ(ByteOf(lowered, i),
                static_cast<unsigned char>(LowerAscii(static_cast<char>(bytes[i]))))
          << "byte value " << int(bytes[i]);
    }
  });
}

TEST(ByteWords, BlocksMarkExactlyTheEqualBytesWithAndWithoutSse2) {
  std::mt19937_64 random(11);
  for (int round = 0; round < 2000; ++round) {
    std::array<char, kBlockBytes> bytes;
    // About one byte in four is forced to '>', since purely random bytes would seldom put several
    // matches in one block.
    for (char& b : bytes) b = static_cast<char>(random() % 4 == 0 ? '>' : random());
    for (const char c : {'>', '"', '\0', '\xFF'}) {
      std::uint32_t expected = 0;
      // Bit i stands for byte i, so matches at bytes 0 and 3 alone give 9.
      for (std::size_t i = 0; i < kBlockBytes; ++i) expected |= std::uint32_t{bytes[i] == c} << i;
      ASSERT_EQ(ByteBlock(bytes.data()).Equal(c), expected);
      ASSERT_EQ(EqualBitsOfWords(bytes.data(), c), expected);
    }
  }
  EXPECT_EQ(FirstBit(0), 32u);
}

TEST(ByteWords, WordsHoldTheirBytesInTextOrder) {
  // Longer than a word, so the checks below also show that loading stops after eight bytes.
  const char text[] = "abcdefghij";
  EXPECT_EQ(LoadWord(text), PackBytes("abcdefgh"));
  EXPECT_EQ(PackBytes("ab"), KeepBytes(LoadWord(text), 2));
  EXPECT_EQ(PackBytes(""), 0u);
  EXPECT_EQ(FirstMarked(BytesEqual(LoadWord(text), 'c')), 2u);
  // With nothing marked the result is one past the last index, which no real match can give.
  EXPECT_EQ(FirstMarked(BytesEqual(LoadWord(text), 'z')), kWordBytes);
  std::array<char, kWordBytes> stored;
  StoreWord(stored.data(), LoadWord(text));
  EXPECT_EQ(std::string_view(stored.data(), stored.size()), "abcdefgh");
}

}  // namespace
}  // namespace plaindoc::testing
