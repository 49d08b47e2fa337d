#pragma once

// The UTF-8 mode's rules by element name: one lookup of a tag's name gives its
// element rule and the tag rules of its start and end tags. Most names are found
// by one multiplication, in a table made when compiling.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/eight_bit/tag_table.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_words.h"
#include "engine/utf8/element_table.h"

namespace plaindoc {

// Every element name that a rule of the UTF-8 mode names, with its rules: an
// element rule, tried first, and the tag rules of its start and end tags, which in
// this mode match whole names only. Rules whose prefix holds a blank (links) are
// not here: the scanner renders links before it looks a name up.
inline constexpr std::uint8_t kNoRow = 0xFF;

struct TextElement {
  std::string_view name;
  std::uint8_t element = kNoRow;    // in kElementRules
  std::uint8_t start_tag = kNoRow;  // in kTagRules
  std::uint8_t end_tag = kNoRow;    // in kTagRules
};

inline constexpr bool NamesElement(const TagRule& rule) {
  return rule.prefix.find(' ') == std::string_view::npos;
}

inline constexpr std::string_view ElementName(const TagRule& rule) {
  return rule.prefix.starts_with('/') ? rule.prefix.substr(1) : rule.prefix;
}

// The names of both tables, sorted, each once.
struct NameList {
  std::array<std::string_view, kElementRules.size() + kTagRules.size()> names{};
  std::size_t count = 0;
};

inline constexpr NameList TextElementNames() {
  NameList list;
  for (const ElementRule& rule : kElementRules) list.names[list.count++] = rule.name;
  for (const TagRule& rule : kTagRules) {
    if (NamesElement(rule)) list.names[list.count++] = ElementName(rule);
  }
  const auto end = list.names.begin() + static_cast<std::ptrdiff_t>(list.count);
  std::ranges::sort(list.names.begin(), end);
  list.count = static_cast<std::size_t>(std::unique(list.names.begin(), end) - list.names.begin());
  return list;
}

// Sorted by name. The first tag rule of a name in table order is the one that
// matches it, as when the rules are tried in turn.
inline constexpr std::array<TextElement, TextElementNames().count> kTextElements = [] {
  constexpr NameList kNames = TextElementNames();
  std::array<TextElement, kNames.count> elements{};
  for (std::size_t i = 0; i < elements.size(); ++i) elements[i].name = kNames.names[i];
  for (TextElement& element : elements) {
    for (std::size_t row = 0; row < kElementRules.size(); ++row) {
      if (kElementRules[row].name == element.name) element.element = static_cast<std::uint8_t>(row);
    }
    for (std::size_t row = kTagRules.size(); row-- > 0;) {
      const TagRule& rule = kTagRules[row];
      if (!NamesElement(rule) || ElementName(rule) != element.name) continue;
      (rule.prefix.starts_with('/') ? element.end_tag : element.start_tag) =
          static_cast<std::uint8_t>(row);
    }
  }
  return elements;
}();

static_assert(std::ranges::all_of(kTextElements, [](const TextElement& element) {
  return element.name.size() <= kLongestElementName;
}));

// The names that fit in a word, in a small hash table by PackBytes of the name, so
// that most tags are looked up with one multiplication. The multiplier is chosen
// when compiling, so that no two names share a slot.
// Twice as many slots as names, or near: the search then ends within a few dozen
// tries, well inside what a compiler evaluates when compiling.
inline constexpr int kSlotBits = 9;

struct NameSlot {
  std::uint64_t name = 0;
  std::uint8_t row = kNoRow;  // in kTextElements
};

struct NameSlots {
  std::uint64_t multiplier = 0;
  std::array<NameSlot, std::size_t{1} << kSlotBits> slots{};
};

inline constexpr std::size_t SlotOf(std::uint64_t name, std::uint64_t multiplier) {
  return static_cast<std::size_t>((name * multiplier) >> (64 - kSlotBits));
}

inline constexpr NameSlots kNameSlots = [] {
  for (std::uint64_t multiplier = 0x9E3779B97F4A7C15;; multiplier += 0x2545F4914F6CDD1E) {
    NameSlots table{multiplier | 1, {}};
    bool clash = false;
    for (std::size_t row = 0; row < kTextElements.size() && !clash; ++row) {
      if (kTextElements[row].name.size() > kWordBytes) continue;
      const std::uint64_t name = PackBytes(kTextElements[row].name);
      NameSlot& slot = table.slots[SlotOf(name, table.multiplier)];
      clash = slot.row != kNoRow;
      slot = {name, static_cast<std::uint8_t>(row)};
    }
    if (!clash) return table;
  }
}();

// The element of the name at the start of `head` (lowered, zero past the text), of
// `size` bytes; nullptr when there is none.
inline const TextElement* FindPackedElement(std::uint64_t head, std::size_t size) {
  const std::uint64_t name = KeepBytes(head, size);
  const NameSlot& slot = kNameSlots.slots[SlotOf(name, kNameSlots.multiplier)];
  if (slot.row == kNoRow || slot.name != name) return nullptr;
  return &kTextElements[slot.row];
}

// FindElement's answer for a name that fills the word and may go on past it.
inline constexpr TextElement kLongerMark{};
inline constexpr const TextElement* kLonger = &kLongerMark;

// The element named at `from` in `text`, whose first bytes, lowered, `head` holds
// (zero past the text); nullptr when no rule names it, kLonger when the name may
// be longer than the word. A name ends at a blank, "/" or the end of the text.
inline const TextElement* FindElement(std::string_view text, std::uint64_t head, std::size_t from) {
  const std::size_t held = std::min(text.size(), kWordBytes) - from;
  // Bytes below "0" end the name as the word tells it: the blanks, "/" and the
  // zeros past the text, and punctuation that no rule's name holds.
  const std::size_t size = FirstMarked(BytesBelow(head >> (8 * from), '0'));
  if (size == held && from + held < text.size()) return kLonger;
  const TextElement* element = FindPackedElement(head >> (8 * from), size);
  const std::size_t end = from + size;
  if (element == nullptr || end == text.size() || EndsElementName(text[end])) return element;
  return nullptr;  // "p-x" is not "p"
}

// The element of a name that goes on past the word, looked up by its whole name
// from `from` on in `text`; nullptr when no rule names it.
const TextElement* FindLongElement(std::string_view text, std::size_t from);

}  // namespace plaindoc
