#pragma once

// The search for one byte that tags and values end at, shared by the scanner and
// both modes' tag readers.
#include <cstdint>
#include <cstring>

#include "engine/scanner/byte_blocks.h"

namespace plaindoc {

// A position in the data scanned, counted from 0 (as Converter's Pos).
using BytePos = std::int32_t;

// The first `c` from `from` on, before `size`; -1 when there is none. Most values
// are short: their end is found in the first blocks without a call.
inline BytePos FindByte(const char* data, BytePos from, BytePos size, char c) {
  constexpr BytePos kBlock = static_cast<BytePos>(kBlockBytes);
  for (int blocks = 0; blocks < 4 && from + kBlock <= size; ++blocks, from += kBlock) {
    const std::uint32_t found = ByteBlock(data + from).Equal(c);
    if (found != 0) return from + static_cast<BytePos>(FirstBit(found));
  }
  if (from >= size) return -1;
  const void* at = std::memchr(data + from, c, static_cast<std::size_t>(size - from));
  return at == nullptr ? -1 : static_cast<BytePos>(static_cast<const char*>(at) - data);
}

}  // namespace plaindoc
