// The UTF-8 mode's rules for whole elements, tried before the tag rules: blocks end
// the line or go to the block layout, comments end at "-->", and the content of
// script, style and template elements is dropped. The 8-bit mode has none of them.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/ascii.h"
#include "engine/byte_words.h"
#include "engine/converter.h"
#include "engine/tag_table.h"

namespace plaindoc {

namespace {

static_assert(std::ranges::is_sorted(kElementRules, {}, &ElementRule::name));
static_assert(std::ranges::all_of(kElementRules, [](const ElementRule& rule) {
  return rule.name.size() <= kLongestElementName;
}));

const ElementRule* FindElementRule(std::string_view name) {
  const auto rule = std::ranges::lower_bound(kElementRules, name, {}, &ElementRule::name);
  return rule != kElementRules.end() && rule->name == name ? &*rule : nullptr;
}

// The rules whose names fit in a word, in a small hash table by PackBytes of the
// name, so that most tags are looked up with one multiplication. The multiplier is
// chosen when compiling, so that no two names share a slot.
constexpr int kSlotBits = 8;
constexpr std::uint8_t kNoRow = 0xFF;

struct NameSlot {
  std::uint64_t name = 0;
  std::uint8_t row = kNoRow;  // in kElementRules
};

struct NameSlots {
  std::uint64_t multiplier = 0;
  std::array<NameSlot, std::size_t{1} << kSlotBits> slots{};
};

constexpr std::size_t SlotOf(std::uint64_t name, std::uint64_t multiplier) {
  return static_cast<std::size_t>((name * multiplier) >> (64 - kSlotBits));
}

constexpr NameSlots kNameSlots = [] {
  for (std::uint64_t multiplier = 0x9E3779B97F4A7C15;; multiplier += 0x2545F4914F6CDD1E) {
    NameSlots table{multiplier | 1, {}};
    bool clash = false;
    for (std::size_t row = 0; row < kElementRules.size() && !clash; ++row) {
      if (kElementRules[row].name.size() > kWordBytes) continue;
      const std::uint64_t name = PackBytes(kElementRules[row].name);
      NameSlot& slot = table.slots[SlotOf(name, table.multiplier)];
      clash = slot.row != kNoRow;
      slot = {name, static_cast<std::uint8_t>(row)};
    }
    if (!clash) return table;
  }
}();

// The rule for the element name at the start of `head` (lowered, zero past the
// text); nullptr when the word shows a name without a rule; kLonger when the name
// may be longer than the word holds.
const ElementRule kLongerMark{};
const ElementRule* const kLonger = &kLongerMark;

const ElementRule* FindPackedRule(std::uint64_t head, std::size_t room) {
  // Blanks, "/" and the zeros past the text end a name; so do other punctuation
  // bytes below "0", which no name of the rules holds.
  const std::size_t size = FirstMarked(BytesBelow(head, '0'));
  if (size >= room) return kLonger;
  const std::uint64_t name = KeepBytes(head, size);
  const NameSlot& slot = kNameSlots.slots[SlotOf(name, kNameSlots.multiplier)];
  if (slot.row == kNoRow || slot.name != name) return nullptr;
  return &kElementRules[slot.row];
}

// Whether `name` (lower case) stands at `at`, in any letter case, followed by a
// byte that ends a name or by the end of the data.
bool NameAt(const char* data, Pos at, Pos size, std::string_view name) {
  if (at + static_cast<Pos>(name.size()) > size) return false;
  if (!EqualIgnoringCase({data + at, name.size()}, name)) return false;
  const Pos after = at + static_cast<Pos>(name.size());
  return after == size || EndsElementName(data[after]);
}

// Whether the quote at q opens an attribute value: an "=" comes before it, blanks
// aside.
bool OpensValue(const char* data, Pos from, Pos q) {
  Pos i = q - 1;
  while (i >= from && IsMarkupBlank(data[i])) --i;
  return i >= from && data[i] == '=';
}

}  // namespace

Pos Converter::ApplyElementRules(std::string_view RawTagText, std::uint64_t head, Pos p,
                                 Pos TagEnd) {
  if (RawTagText.starts_with("!--")) return CommentEnd(p);
  const bool closing = RawTagText.starts_with('/');
  // The word holds the name's bytes that it holds of the text; a name that fills
  // them may go on past the word, unless the text ends there.
  const std::size_t held = std::min(RawTagText.size(), kWordBytes) - (closing ? 1 : 0);
  const std::size_t room = RawTagText.size() < kWordBytes ? held + 1 : held;
  const ElementRule* rule = FindPackedRule(closing ? head >> 8 : head, room);
  if (rule == kLonger) {
    std::array<char, kLongestElementName> lowered;
    std::size_t size = 0;
    for (std::size_t i = closing ? 1 : 0; i < RawTagText.size() && !EndsElementName(RawTagText[i]);
         ++i) {
      if (size == lowered.size()) return -1;  // longer than any name of the rules
      lowered[size++] = LowerAscii(RawTagText[i]);
    }
    rule = FindElementRule({lowered.data(), size});
  }
  if (rule == nullptr) return -1;
  switch (rule->action) {
    case ElementAction::kEndLine:
      EndBlock();
      break;
    case ElementAction::kLayout:
      return ApplyLayoutRule(rule->role, closing, RawTagText, head, TagEnd);
    case ElementAction::kSkipContent:
      if (!closing) return RawTextEnd(rule->name, TagEnd + 1);
      break;
  }
  return TagEnd;
}

// The pending text is written as a line of its own unless it is blank; blanks that
// follow collapse into the block's edge.
void Converter::EndBlock() {
  std::string& line = state_.CurrentLine;
  if (line.find_first_not_of(' ') != std::string::npos) {
    FlushCurrentLine();
  } else {
    line.clear();
  }
  if (InTable()) layout_.text_open = false;  // text already in its cell ends there
  state_.LastWasSpace = true;
}

// One pass over the tag, a word at a time: a quote that opens a value is skipped
// to its partner. A value that is never closed leaves the first ">" after its
// quote as the end, so that one stray quote cannot swallow the rest of the file.
Pos Converter::FindQuotedTagEnd(Pos from) const {
  constexpr Pos kWord = static_cast<Pos>(kWordBytes);
  const char* data = data_;
  const Pos size = size_;
  Pos i = from;
  for (; i + kWord <= size; i += kWord) {
    const std::uint64_t word = LoadWord(data + i);
    const std::uint64_t quotes = BytesEqual(word, '"') | BytesEqual(word, '\'');
    const std::uint64_t ends = BytesEqual(word, '>');
    if (quotes == 0) {
      if (ends != 0) return i + static_cast<Pos>(FirstMarked(ends));
      continue;
    }
    // A ">" before the word's first quote ends the tag; a quote that opens a value
    // is skipped to its partner, and the next word starts after the quote.
    if ((ends & (quotes - 1)) != 0) return i + static_cast<Pos>(FirstMarked(ends));
    const Pos q = i + static_cast<Pos>(FirstMarked(quotes));
    if (!OpensValue(data, from, q)) {
      i = q + 1 - kWord;
      continue;
    }
    const void* close = std::memchr(data + q + 1, data[q], static_cast<std::size_t>(size - q - 1));
    if (close == nullptr) return FindTagEnd(q + 1);
    i = static_cast<Pos>(static_cast<const char*>(close) - data) + 1 - kWord;
  }
  for (; i < size; ++i) {
    if (data[i] == '>') return i;
    if (data[i] != '"' && data[i] != '\'') continue;
    if (!OpensValue(data, from, i)) continue;
    const void* close = std::memchr(data + i + 1, data[i], static_cast<std::size_t>(size - i - 1));
    if (close == nullptr) return FindTagEnd(i + 1);
    i = static_cast<Pos>(static_cast<const char*>(close) - data);
  }
  return -1;
}

// A comment opened at p ends at the first "-->" after its "<!" ("<!-->" is a whole
// comment); one that is never closed runs to the end of the data.
Pos Converter::CommentEnd(Pos p) const {
  const std::string_view rest(data_ + p + 2, static_cast<std::size_t>(size_ - p - 2));
  const std::size_t end = rest.find("-->");
  return end == std::string_view::npos ? size_ - 1 : p + 2 + static_cast<Pos>(end) + 2;
}

// The ">" of the end tag of the element `name` whose content starts at `from`; the
// last position of the data when it is not closed. Only template elements nest.
Pos Converter::RawTextEnd(std::string_view name, Pos from) const {
  const bool nests = name == "template";
  int depth = 0;
  for (Pos c = from; c < size_;) {
    const void* found = std::memchr(data_ + c, '<', static_cast<std::size_t>(size_ - c));
    if (found == nullptr) break;
    c = static_cast<Pos>(static_cast<const char*>(found) - data_);
    const bool closing = c + 1 < size_ && data_[c + 1] == '/';
    const Pos name_at = closing ? c + 2 : c + 1;
    if ((closing || nests) && NameAt(data_, name_at, size_, name)) {
      if (!closing) {
        ++depth;
      } else if (depth-- == 0) {
        const Pos end = FindTagEnd(name_at);
        return end < 0 ? size_ - 1 : end;
      }
    }
    ++c;
  }
  return size_ - 1;
}

}  // namespace plaindoc
