#include "engine/utf8/single_byte_decoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/generated/single_byte_tables.h"
#include "engine/scanner/byte_words.h"

namespace plaindoc {

namespace {

// A character's UTF-8 bytes, the first lowest, with their count in the top byte:
// stored four bytes at once, after which the output moves on by the count.
using PackedCharacter = std::uint32_t;
using PackedTable = std::array<PackedCharacter, 256>;

constexpr std::uint64_t kHighBits = 0x8080808080808080;

constexpr PackedCharacter Pack(char32_t c) {
  if (c < 0x80) return PackedCharacter{1} << 24 | c;
  if (c < 0x800) return PackedCharacter{2} << 24 | (0x80 | (c & 0x3F)) << 8 | (0xC0 | c >> 6);
  return PackedCharacter{3} << 24 | (0x80 | (c & 0x3F)) << 16 | (0x80 | (c >> 6 & 0x3F)) << 8 |
         (0xE0 | c >> 12);
}

// Each table takes three bytes at most per byte, and its ASCII half stands for
// itself, which lets a run of ASCII be copied as it is.
static_assert(std::ranges::all_of(kSingleByteCodePoints, [](const SingleByteCodePoints& table) {
  for (std::size_t b = 0; b < table.characters.size(); ++b) {
    if (table.characters[b] > 0xFFFF || (b < 0x80 && table.characters[b] != b)) return false;
  }
  return true;
}));

constexpr auto kPackedTables = [] {
  std::array<PackedTable, kSingleByteCodePoints.size()> tables{};
  for (std::size_t t = 0; t < tables.size(); ++t) {
    for (std::size_t b = 0; b < 256; ++b) {
      tables[t][b] = Pack(kSingleByteCodePoints[t].characters[b]);
    }
  }
  return tables;
}();

const PackedTable* PackedTableFor(std::string_view encoding) {
  const auto found = std::ranges::lower_bound(kSingleByteCodePoints, encoding, {},
                                              &SingleByteCodePoints::Encoding);
  if (found == kSingleByteCodePoints.end() || found->Encoding() != encoding) return nullptr;
  return &kPackedTables[static_cast<std::size_t>(found - kSingleByteCodePoints.begin())];
}

void StoreCharacter(char* at, PackedCharacter c) {
  if constexpr (std::endian::native == std::endian::big) c = __builtin_bswap32(c);
  std::memcpy(at, &c, sizeof c);
}

// The UTF-8 form of `bytes` written from `to` on, which has room for three bytes out
// per byte in and for a whole word or packed character stored past the last;
// the bytes written.
std::size_t DecodePiece(const PackedTable& table, std::string_view bytes, char* const to_start) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  char* to = to_start;
  while (at != end) {
    if (static_cast<std::size_t>(end - at) >= kWordBytes) {
      const std::uint64_t word = LoadWord(at);
      StoreWord(to, word);
      const std::uint64_t high = word & kHighBits;
      const std::size_t ascii = high == 0 ? kWordBytes : FirstMarked(high);
      at += ascii;
      to += ascii;
      if (ascii == kWordBytes) continue;
    }
    // The other bytes, each through the table, up to the next ASCII byte.
    do {
      const PackedCharacter c = table[static_cast<unsigned char>(*at++)];
      StoreCharacter(to, c);
      to += c >> 24;
    } while (at != end && (*at & 0x80) != 0);
  }
  return static_cast<std::size_t>(to - to_start);
}

// Piece by piece through a buffer of the worst case's size, then appended: the
// output is written once, never first filled for room.
void DecodeThrough(const PackedTable& table, std::string_view bytes, std::string& out) {
  constexpr std::size_t kPiece = 1024;
  std::array<char, kPiece * 3 + kWordBytes> piece;
  out.clear();
  out.reserve(bytes.size());
  for (std::size_t start = 0; start < bytes.size(); start += kPiece) {
    out.append(piece.data(), DecodePiece(table, bytes.substr(start, kPiece), piece.data()));
  }
}

}  // namespace

bool DecodeSingleByte(std::string_view bytes, std::string_view encoding, std::string& out) {
  const PackedTable* table = PackedTableFor(encoding);
  if (table == nullptr) return false;
  DecodeThrough(*table, bytes, out);
  return true;
}

}  // namespace plaindoc
