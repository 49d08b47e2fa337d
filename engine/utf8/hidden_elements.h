#pragma once

// Elements that a browser does not show: those with a hidden attribute, and those
// whose style attribute says display: none. Both words start with "d" and go on
// with "dden" or "disp" in any letter case; most tags hold neither, and are told
// apart here, a "d" looked for sixteen bytes at a time.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/scanner/byte_blocks.h"

namespace plaindoc {

// Whether the four bytes at `at`, lowered, are "dden" or "disp".
inline bool StartsHidingWord(const char* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  word |= 0x20202020;
  std::uint32_t dden;
  std::uint32_t disp;
  std::memcpy(&dden, "dden", sizeof dden);
  std::memcpy(&disp, "disp", sizeof disp);
  return word == dden || word == disp;
}

// Whether one of the "d" bytes that `ds` marks in the block at `block` starts a
// hiding word.
inline bool HidingWordAt(const char* block, std::uint32_t ds, const char* data_end) {
  for (; ds != 0; ds &= ds - 1) {
    const char* const d = block + FirstBit(ds);
    if (d + 4 <= data_end && StartsHidingWord(d)) return true;
  }
  return false;
}

// Whether the "d" bytes that `ds` marks in the block at `text` + `from` start a
// hiding word within the tag's `size` bytes.
inline bool HidingWordAmong(const char* text, std::size_t from, std::uint32_t ds, std::size_t size,
                            const char* data_end) {
  if (size - from < kBlockBytes) ds &= (std::uint32_t{1} << (size - from)) - 1;
  return HidingWordAt(text + from, ds, data_end);
}

// The shortest tag text that may hide: a name, a blank and "hidden".
inline constexpr std::size_t kShortestHiding = 8;

// Whether the tag's text may hide its element, from `from` on; `data_end` bounds
// what may be read past the text.
inline bool MayHide(std::string_view tag_text, const char* data_end, std::size_t from = 0) {
  const char* const text = tag_text.data();
  const std::size_t size = tag_text.size();
  if (size < kShortestHiding) return false;
  std::size_t i = from;
  // The blocks wholly in the tag need no mask; the text ends before its ">".
  for (; i + kBlockBytes <= size; i += kBlockBytes) {
    if (HidingWordAt(text + i, ByteBlock(text + i).EqualFolded('d'), data_end)) return true;
  }
  if (i < size && text + i + kBlockBytes <= data_end) {
    return HidingWordAmong(text, i, ByteBlock(text + i).EqualFolded('d'), size, data_end);
  }
  for (; i + 4 <= size; ++i) {
    if ((text[i] | 0x20) == 'd' && StartsHidingWord(text + i)) return true;
  }
  return false;
}

// MayHide for a tag whose first block's "d" bytes `first_ds` marks. Most tags end
// in that block with none of them: they are told apart without a loop.
inline bool MayHideAfter(std::string_view tag_text, std::uint32_t first_ds, const char* data_end) {
  const std::size_t size = tag_text.size();
  if (size < kShortestHiding) return false;
  if (size < kBlockBytes) first_ds &= (std::uint32_t{1} << size) - 1;
  if (first_ds != 0 && HidingWordAt(tag_text.data(), first_ds, data_end)) return true;
  return size > kBlockBytes && MayHide(tag_text, data_end, kBlockBytes);
}

// Whether a start tag's text (from its name on) hides its element.
bool HidesElement(std::string_view tag_text);

// Whether a style attribute's value sets display to none.
bool DisplaysNone(std::string_view style);

}  // namespace plaindoc
