#include "engine/utf8/single_byte_decoding.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/generated/single_byte_tables.h"
#include "engine/utf8/charset_declaration.h"
#include "engine/utf8/document_decoding.h"

namespace plaindoc {
namespace {

std::string ThroughTable(std::string_view bytes, std::string_view encoding) {
  std::string out;
  EXPECT_TRUE(DecodeSingleByte(bytes, encoding, out)) << encoding;
  return out;
}

std::string ThroughIconv(std::string_view bytes, std::string_view encoding) {
  std::string out;
  EXPECT_TRUE(DecodeWithIconv(bytes, encoding, out)) << encoding;
  return out;
}

// Every byte after every byte, so each one is met alone, beside each other one,
// in runs of ASCII and in runs of other bytes.
std::string EveryPairOfBytes() {
  std::string pairs;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      pairs += static_cast<char>(first);
      pairs += static_cast<char>(second);
    }
  }
  return pairs;
}

// Runs of ASCII of every length up to two words, each ended by other bytes: its
// prefixes end a word-at-a-time copy at every offset and leave every tail.
std::string AsciiRunsBetweenOtherBytes() {
  std::string text;
  for (int run = 0; run <= 17; ++run) {
    text += std::string(static_cast<std::size_t>(run), 'a' + run);
    text += run % 2 == 0 ? "\xE9" : "\xC4\xA4\xFF";
  }
  return text;
}

TEST(SingleByteDecoding, DecodesAsIconvDoes) {
  const std::string pairs = EveryPairOfBytes();
  const std::string runs = AsciiRunsBetweenOtherBytes();
  for (const SingleByteCodePoints& table : kSingleByteCodePoints) {
    const std::string_view encoding = table.Encoding();
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      EXPECT_EQ(ThroughTable(byte, encoding), ThroughIconv(byte, encoding))
          << encoding << " byte " << b;
    }
    EXPECT_TRUE(ThroughTable(pairs, encoding) == ThroughIconv(pairs, encoding))
        << encoding << ": every pair of bytes";
    for (std::size_t size = 0; size <= runs.size(); ++size) {
      const std::string_view prefix = std::string_view(runs).substr(0, size);
      EXPECT_EQ(ThroughTable(prefix, encoding), ThroughIconv(prefix, encoding))
          << encoding << " runs of ASCII, " << size << " bytes";
    }
  }
}

TEST(SingleByteDecoding, TakesTheSingleByteEncodingsOnly) {
  std::string out = "kept";
  for (const std::string_view label : {"latin1", "l2", "iso-8859-16", "koi8-ru", "866", "mac",
                                       "x-mac-ukrainian", "tis-620", "cp1251", "x-user-defined"}) {
    EXPECT_TRUE(DecodeSingleByte("", EncodingForLabel(label), out)) << label;
  }
  // iconv composes characters across bytes in these, or reads several per character.
  for (const std::string_view label :
       {"cp1255", "cp1258", "gbk", "big5", "shift_jis", "euc-kr", "utf-8"}) {
    out = "kept";
    EXPECT_FALSE(DecodeSingleByte("\xE9", EncodingForLabel(label), out)) << label;
    EXPECT_EQ(out, "kept") << label;
  }
}

}  // namespace
}  // namespace plaindoc
