#pragma once

// Elements that a browser does not show: those with a hidden attribute, and those
// whose style attribute says display: none. Most tags hold neither "dd" nor
// "non" in any letter case, and are told apart here, sixteen bytes at a time.
#include <cstdint>
#include <string_view>

#include "engine/scanner/byte_blocks.h"

namespace plaindoc {

// Whether the tag's text may hide its element; `data_end` bounds what may be read
// past the text.
inline bool MayHide(std::string_view tag_text, const char* data_end) {
  // Blocks overlap by two bytes, so that a three-byte word across two is seen.
  constexpr std::size_t kStep = kBlockBytes - 2;
  const char* const text = tag_text.data();
  const std::size_t size = tag_text.size();
  std::size_t i = 0;
  for (; i + 2 < size && text + i + kBlockBytes <= data_end; i += kStep) {
    const ByteBlock block(text + i);
    const std::uint32_t d = block.Equal('d') | block.Equal('D');
    const std::uint32_t n = block.Equal('n') | block.Equal('N');
    const std::uint32_t o = block.Equal('o') | block.Equal('O');
    const std::uint32_t found = ((d & (d >> 1)) | (n & (o >> 1) & (n >> 2))) & ((1u << kStep) - 1);
    const std::size_t left = size - i;
    if ((left < 32 ? found & ((1u << left) - 1) : found) != 0) return true;
  }
  const auto lower = [&](std::size_t at) { return static_cast<char>(text[at] | 0x20); };
  for (; i + 1 < size; ++i) {
    if (lower(i) == 'd' && lower(i + 1) == 'd') return true;
    if (i + 2 < size && lower(i) == 'n' && lower(i + 1) == 'o' && lower(i + 2) == 'n') return true;
  }
  return false;
}

// Whether a start tag's text (from its name on) hides its element.
bool HidesElement(std::string_view tag_text);

// Whether a style attribute's value sets display to none.
bool DisplaysNone(std::string_view style);

}  // namespace plaindoc
