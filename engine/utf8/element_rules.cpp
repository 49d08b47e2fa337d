// The UTF-8 mode's rules for whole elements, tried before the tag rules: the block
// layout's role of the element, or the tag rule of its start or end tag; comments
// end at "-->" or "--!>", and the content of script, style and template elements is
// dropped. The 8-bit mode has none of them.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/converter.h"
#include "engine/eight_bit/tag_table.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_words.h"
#include "engine/utf8/text_elements.h"

namespace plaindoc {

namespace {

const TextElement* FindTextElement(std::string_view name) {
  const auto element = std::ranges::lower_bound(kTextElements, name, {}, &TextElement::name);
  return element != kTextElements.end() && element->name == name ? &*element : nullptr;
}

// A heading's or title's rule without its marks, for bare text: a title is not
// centred either, and starts at the margin as a heading does.
TagRule Undecorated(const TagRule& rule) {
  switch (rule.action) {
    case TagAction::kOpenHeading:
    case TagAction::kOpenTitle:
      return {rule.prefix, TagAction::kOpenHeading};
    case TagAction::kCloseHeading:
    case TagAction::kCloseTitle:
      return {rule.prefix, TagAction::kCloseHeading};
    default:
      return rule;
  }
}

}  // namespace

const TextElement* FindLongElement(std::string_view text, std::size_t from) {
  std::array<char, kLongestElementName> lowered;
  std::size_t length = 0;
  for (std::size_t i = from; i < text.size() && !EndsElementName(text[i]); ++i) {
    if (length == lowered.size()) return nullptr;  // longer than any name of the rules
    lowered[length++] = LowerAscii(text[i]);
  }
  return FindTextElement({lowered.data(), length});
}

// The rules of an element found by its whole name (the scanner looks up most
// names itself, in a word). Applied out of line, so that the tags of no rule, the
// commonest, cost the lookup alone.
[[gnu::noinline]] Pos Converter::ApplyLongNamedElementRules(std::string_view RawTagText,
                                                            std::uint64_t head, Pos TagEnd) {
  const TextElement* element = FindLongElement(RawTagText, (head & 0xFF) == '/' ? 1 : 0);
  return element == nullptr ? TagEnd : ApplyRulesOf(*element, RawTagText, head, TagEnd);
}

[[gnu::noinline]] Pos Converter::ApplyRulesOf(const TextElement& element,
                                              std::string_view RawTagText, std::uint64_t head,
                                              Pos TagEnd) {
  if (element.element != kNoRow) {
    return ApplyLayoutRule(element, (head & 0xFF) == '/', RawTagText, head, TagEnd);
  }
  return ApplyElementTagRule(element, RawTagText, head, TagEnd);
}

Pos Converter::ApplyElementTagRule(const TextElement& element, std::string_view RawTagText,
                                   std::uint64_t head, Pos TagEnd) {
  const std::uint8_t row = (head & 0xFF) == '/' ? element.end_tag : element.start_tag;
  if (row == kNoRow) return TagEnd;
  // The tag rule sees the tag's first bytes, lowered, as when rules are tried in turn.
  std::array<char, kWordBytes> lowered;
  StoreWord(lowered.data(), head);
  const std::size_t held = std::min(RawTagText.size(), kWordBytes);
  const std::string_view tag_text(lowered.data(), held);
  const TagRule& rule = kTagRules[row];
  // Emphasis marks stand around words, never inside one.
  if (rule.action == TagAction::kAppend && (rule.text == "*" || rule.text == "_")) {
    if (options_.text.marks) AppendEmphasis(rule.text, tag_text, TagEnd);
    return TagEnd;
  }
  if (!options_.text.marks)
    return ApplyTagAction(Undecorated(rule), tag_text, RawTagText.substr(0, held), TagEnd);
  if (rule.action == TagAction::kCloseHeading || rule.action == TagAction::kCloseTitle) {
    return CloseHeadingMarks(rule, tag_text, RawTagText.substr(0, held), TagEnd);
  }
  const Pos end = ApplyTagAction(rule, tag_text, RawTagText.substr(0, held), TagEnd);
  if (rule.action == TagAction::kOpenHeading || rule.action == TagAction::kOpenTitle) {
    text_.heading_lines = output_lines_.size();
  }
  return end;
}

// The opening mark is the closing one reversed ("-==" and "==-"). While the
// heading is one line, that line starts with it.
Pos Converter::CloseHeadingMarks(const TagRule& rule, std::string_view TagText,
                                 std::string_view RawTagText, Pos TagEnd) {
  std::string& line = state_.CurrentLine;
  line.erase(line.find_last_not_of(' ') + 1);
  const std::size_t mark = rule.text.size();
  if (text_.heading_lines == output_lines_.size() && line.size() >= mark &&
      std::equal(rule.text.rbegin(), rule.text.rend(), line.begin())) {
    line.erase(mark, line.find_first_not_of(' ', mark) - mark);
    if (line.size() == mark) {
      line.clear();
      if (rule.action == TagAction::kCloseTitle) centre_lines_ = false;
      return TagEnd;
    }
  }
  return ApplyTagAction(rule, TagText, RawTagText, TagEnd);
}

bool Converter::NameAt(Pos at, std::string_view name) const {
  const Pos after = at + static_cast<Pos>(name.size());
  if (after > size_ || !EqualIgnoringCase({data_ + at, name.size()}, name)) return false;
  return after == size_ || EndsElementName(data_[after]);
}

// A comment opened at p ends at the first "-->" after its "<!" ("<!-->" is a whole
// comment) or the first "--!>" after its "<!--"; one that is never closed runs to
// the end of the data.
Pos Converter::CommentEnd(Pos p) const {
  const std::string_view rest(data_ + p + 2, static_cast<std::size_t>(size_ - p - 2));
  for (std::size_t dashes = rest.find("--"); dashes != std::string_view::npos;
       dashes = rest.find("--", dashes + 1)) {
    if (dashes + 2 < rest.size() && rest[dashes + 2] == '>') {
      return p + 2 + static_cast<Pos>(dashes) + 2;
    }
    if (dashes >= 2 && rest.substr(dashes + 2).starts_with("!>")) {
      return p + 2 + static_cast<Pos>(dashes) + 3;
    }
  }
  return size_ - 1;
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
    if ((closing || nests) && NameAt(name_at, name)) {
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
