// The 8-bit mode's tag: "<" up to the first ">" after the byte that follows it,
// matched against the tag rules on its first bytes, collapsed and lowered.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/converter.h"
#include "engine/eight_bit/tag_table.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_search.h"
#include "engine/scanner/byte_words.h"

namespace plaindoc {

namespace {

constexpr Pos kWord = static_cast<Pos>(kWordBytes);

// Copies `raw` into `out` with each run of CR and LF bytes made one space, until
// `out` holds `limit` bytes.
std::string_view CollapseLineBreaks(std::string_view raw, std::size_t limit, std::string& out) {
  out.clear();
  auto from = raw.begin();
  while (from != raw.end() && out.size() < limit) {
    const auto line_break = std::find_if(from, raw.end(), IsLineBreak);
    const auto room = static_cast<std::ptrdiff_t>(limit - out.size());
    out.append(from, line_break - from > room ? from + room : line_break);
    if (line_break == raw.end() || out.size() == limit) break;
    out.push_back(' ');
    from = std::find_if_not(line_break, raw.end(), IsLineBreak);
  }
  return out;
}

}  // namespace

// The 8-bit mode's tag: the first ">" after "<" and the byte that follows it ends it.
Pos Converter::CollectTagIn(Pos p) {
  const char* data = data_;
  const Pos tag_end = FindByte(data, p + 2, size_, '>');
  // No ">" before the end of the data: the tag is dropped.
  if (tag_end < 0) return size_ - 1;

  std::string_view raw(data + p + 1, static_cast<std::size_t>(tag_end - p - 1));
  // Only links look at their tag text past the longest rule prefix; any other tag
  // is matched on its first bytes alone, so only those are collapsed and lowered.
  std::string_view head = raw.substr(0, kLongestTagPrefix);
  std::uint64_t word = 0;
  const bool whole_word = p + 1 + kWord <= size_;
  if (whole_word) word = KeepBytes(LoadWord(data + p + 1), head.size());
  if (!whole_word || (BytesEqual(word, kCR) | BytesEqual(word, kLF)) != 0) {
    if (std::ranges::any_of(head, IsLineBreak)) {
      head = CollapseLineBreaks(raw, kLongestTagPrefix, raw_tag_text_);
    }
    word = PackBytes(head);
  }
  word = LowerAsciiWord(word);
  std::array<char, kWordBytes> lowered;
  StoreWord(lowered.data(), word);
  const std::string_view tag_head(lowered.data(), head.size());
  if (!tag_head.starts_with("a href")) {
    return ApplyTagRulesFor(word, tag_head, head, tag_end);
  }

  if (std::ranges::any_of(raw, IsLineBreak))
    raw = CollapseLineBreaks(raw, raw.size(), raw_tag_text_);
  tag_text_.resize(raw.size());
  std::ranges::transform(raw, tag_text_.begin(), LowerAscii);
  return ApplyTagRules(tag_text_, raw, tag_end);
}

}  // namespace plaindoc
