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

constexpr bool NamesElement(const TagRule& rule) {
  return rule.prefix.find(' ') == std::string_view::npos;
}

constexpr std::string_view ElementName(const TagRule& rule) {
  return rule.prefix.starts_with('/') ? rule.prefix.substr(1) : rule.prefix;
}

// The names of both tables, sorted, each once.
struct NameList {
  std::array<std::string_view, kElementRules.size() + kTagRules.size()> names{};
  std::size_t count = 0;
};

constexpr NameList TextElementNames() {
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
constexpr std::array<TextElement, TextElementNames().count> kTextElements = [] {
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

const TextElement* FindTextElement(std::string_view name) {
  const auto element = std::ranges::lower_bound(kTextElements, name, {}, &TextElement::name);
  return element != kTextElements.end() && element->name == name ? &*element : nullptr;
}

// The names that fit in a word, in a small hash table by PackBytes of the name, so
// that most tags are looked up with one multiplication. The multiplier is chosen
// when compiling, so that no two names share a slot.
constexpr int kSlotBits = 8;

struct NameSlot {
  std::uint64_t name = 0;
  std::uint8_t row = kNoRow;  // in kTextElements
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
const TextElement* FindPackedElement(std::uint64_t head, std::size_t size) {
  const std::uint64_t name = KeepBytes(head, size);
  const NameSlot& slot = kNameSlots.slots[SlotOf(name, kNameSlots.multiplier)];
  if (slot.row == kNoRow || slot.name != name) return nullptr;
  return &kTextElements[slot.row];
}

// The element of a name that goes on past the word, looked up by its whole name.
const TextElement* FindLongElement(std::string_view text, std::size_t from) {
  std::array<char, kLongestElementName> lowered;
  std::size_t length = 0;
  for (std::size_t i = from; i < text.size() && !EndsElementName(text[i]); ++i) {
    if (length == lowered.size()) return nullptr;  // longer than any name of the rules
    lowered[length++] = LowerAscii(text[i]);
  }
  return FindTextElement({lowered.data(), length});
}

// FindElement's answer for a name that fills the word and may go on past it.
const TextElement kLongerMark{};
const TextElement* const kLonger = &kLongerMark;

// The element named at `from` in `text`, whose first bytes, lowered, `head` holds
// (zero past the text); nullptr when no rule names it, kLonger when the name may
// be longer than the word. A name ends at a blank, "/" or the end of the text.
const TextElement* FindElement(std::string_view text, std::uint64_t head, std::size_t from) {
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

// Whether `name` (lower case) stands at `at`, in any letter case, followed by a
// byte that ends a name or by the end of the data.
bool NameAt(const char* data, Pos at, Pos size, std::string_view name) {
  if (at + static_cast<Pos>(name.size()) > size) return false;
  if (!EqualIgnoringCase({data + at, name.size()}, name)) return false;
  const Pos after = at + static_cast<Pos>(name.size());
  return after == size || EndsElementName(data[after]);
}

}  // namespace

// One lookup per tag: the element's rule when it has one, else the tag rule of its
// start or end tag, else nothing. The rules are applied out of line, so that the
// tags of no rule, the commonest, cost the lookup alone.
Pos Converter::ApplyElementRules(std::string_view RawTagText, std::uint64_t head, Pos TagEnd) {
  const TextElement* element = FindElement(RawTagText, head, (head & 0xFF) == '/' ? 1 : 0);
  if (element == nullptr) return TagEnd;
  if (element == kLonger) return ApplyLongNamedElementRules(RawTagText, head, TagEnd);
  return ApplyRulesOf(*element, RawTagText, head, TagEnd);
}

[[gnu::noinline]] Pos Converter::ApplyLongNamedElementRules(std::string_view RawTagText,
                                                            std::uint64_t head, Pos TagEnd) {
  const TextElement* element = FindLongElement(RawTagText, (head & 0xFF) == '/' ? 1 : 0);
  return element == nullptr ? TagEnd : ApplyRulesOf(*element, RawTagText, head, TagEnd);
}

[[gnu::noinline]] Pos Converter::ApplyRulesOf(const TextElement& element,
                                              std::string_view RawTagText, std::uint64_t head,
                                              Pos TagEnd) {
  const bool closing = (head & 0xFF) == '/';
  if (element.element != kNoRow) {
    const ElementRule& rule = kElementRules[element.element];
    switch (rule.action) {
      case ElementAction::kEndLine:
        EndBlock();
        break;
      case ElementAction::kLayout:
        return ApplyLayoutRule(rule.role, closing, RawTagText, head, TagEnd);
      case ElementAction::kSkipContent:
        if (!closing) return RawTextEnd(rule.name, TagEnd + 1);
        break;
    }
    return TagEnd;
  }
  const std::uint8_t row = closing ? element.end_tag : element.start_tag;
  if (row == kNoRow) return TagEnd;
  // The tag rule sees the tag's first bytes, lowered, as when rules are tried in turn.
  std::array<char, kWordBytes> lowered;
  StoreWord(lowered.data(), head);
  const std::size_t held = std::min(RawTagText.size(), kWordBytes);
  return ApplyTagAction(kTagRules[row], {lowered.data(), held}, RawTagText.substr(0, held), TagEnd);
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
