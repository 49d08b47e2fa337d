// The UTF-8 mode's links: the href attribute wherever it stands, its references
// decoded, and every scheme of kTextLinkSchemes. The label is converted like any
// text; its end tag adds the target, unless the label repeats it.
#include <algorithm>
#include <array>

#include "engine/converter.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_blocks.h"
#include "engine/scanner/byte_words.h"
#include "engine/utf8/character_references.h"
#include "engine/utf8/closing_punctuation.h"
#include "engine/utf8/tag_attributes.h"
#include "engine/utf8/text_link_schemes.h"
#include "engine/utf8/utf8_text.h"

namespace plaindoc {

namespace {

// Whether a raw target may start with a scheme: letters, digits, "+", "-" or "."
// up to a ":" (or a reference that may hide one), blanks before them aside. Most
// targets are relative and are told apart here without being decoded.
constexpr std::array<bool, 256> kSchemeBytes = [] {
  std::array<bool, 256> scheme{};
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    scheme[static_cast<std::size_t>(i)] =
        IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
  }
  return scheme;
}();

bool MayStartWithScheme(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() && static_cast<unsigned char>(value[at]) <= ' ') ++at;
  const std::size_t start = at;
  while (at < value.size() && kSchemeBytes[static_cast<unsigned char>(value[at])]) ++at;
  return at < value.size() && (value[at] == '&' || (value[at] == ':' && at > start) ||
                               value[at] == '\t' || value[at] == '\n' || value[at] == '\r');
}

// Whether a tag's text holds any byte that MayStartWithScheme looks for: ":", "&",
// a tab or a line end. Most links' tags hold none, and are told apart without
// their href being looked for; sixteen bytes are tested at a time, the last
// sixteen again in part.
bool MayHoldScheme(std::string_view tag_text) {
  const auto marked = [](const char* at) {
    const ByteBlock block(at);
    return block.Equal(':') | block.Equal('&') | block.Equal('\t') | block.Equal('\n') |
           block.Equal('\r');
  };
  const char* const data = tag_text.data();
  const std::size_t size = tag_text.size();
  if (size < kBlockBytes) {
    return std::ranges::any_of(tag_text, [](char c) {
      return c == ':' || c == '&' || c == '\t' || c == '\n' || c == '\r';
    });
  }
  for (std::size_t i = 0; i + kBlockBytes <= size; i += kBlockBytes) {
    if (marked(data + i) != 0) return true;
  }
  return marked(data + size - kBlockBytes) != 0;
}

// A target as a browser takes it from its attribute: blanks around it dropped,
// tabs and line ends inside it too. Cleaned in place.
std::string CleanTarget(std::string target) {
  std::erase_if(target, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  const std::size_t first = target.find_first_not_of(" \f");
  if (first == std::string::npos) return {};
  target.erase(target.find_last_not_of(" \f") + 1);
  target.erase(0, first);
  return target;
}

// Whether `text` holds a byte below the space, a word at a time: the blanks other
// than the space are among them, and few targets hold any.
bool HoldsControl(std::string_view text) {
  std::size_t i = 0;
  for (; i + kWordBytes <= text.size(); i += kWordBytes) {
    if (BytesBelow(LoadWord(text.data() + i), ' ') != 0) return true;
  }
  return std::ranges::any_of(text.substr(i),
                             [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

// The target of an href value: its references decoded, then cleaned. Most values
// hold no reference, no byte below the space and no blank at either end, and
// are their own target, taken without a copy; others are made in `made`.
std::string_view TargetOf(std::string_view href, std::string& made) {
  if (href.find('&') == std::string_view::npos && !HoldsControl(href) && href.front() != ' ' &&
      href.back() != ' ') {
    return href;
  }
  made = CleanTarget(DecodeAttributeValue(href));
  return made;
}

// The part of a label or target that a reader compares: without a scheme and the
// "//" after it, and without "/" at the end.
std::string_view ComparedPart(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view scheme = text.substr(0, colon);
    if (std::ranges::all_of(scheme, [](char c) { return IsAsciiLetter(c) || IsMarkupBlank(c); }) &&
        !std::ranges::all_of(scheme, IsMarkupBlank)) {
      std::size_t from = colon + 1;
      while (from < text.size() && (text[from] == '/' || IsMarkupBlank(text[from]))) ++from;
      text.remove_prefix(from);
    }
  }
  while (!text.empty() && (text.back() == '/' || IsMarkupBlank(text.back()))) text.remove_suffix(1);
  return text;
}

// Whether a label and a target say the same to a reader: their compared parts
// alike but for blanks and letter case. Nothing is copied: links are many.
bool SameWhenCompared(std::string_view a, std::string_view b) {
  a = ComparedPart(a);
  b = ComparedPart(b);
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < a.size() && IsMarkupBlank(a[i])) ++i;
    while (j < b.size() && IsMarkupBlank(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (LowerAscii(a[i++]) != LowerAscii(b[j++])) return false;
  }
}

}  // namespace

// The UTF-8 mode's link: the href attribute wherever it stands, its references
// decoded, and every scheme of kTextLinkSchemes. The label is converted like any
// text; its end tag adds the target.
Pos Converter::RenderTextLink(std::string_view RawTagText, Pos TagEnd) {
  if (!MayHoldScheme(RawTagText)) return TagEnd;
  bool found = false;
  const std::string_view value = AttributeValue(RawTagText, "href", found);
  if (!found || !MayStartWithScheme(value)) return TagEnd;
  return StartTextLink(value, TagEnd);
}

// A link whose href may name a scheme. Kept apart from RenderTextLink, which
// most links, relative ones, leave at once.
[[gnu::noinline]] Pos Converter::StartTextLink(std::string_view href, Pos TagEnd) {
  std::string made;
  const std::string_view target = TargetOf(href, made);
  // Every scheme's prefix is within the first eight bytes.
  std::array<char, 8> lowered;
  const std::size_t head = std::min(target.size(), lowered.size());
  std::transform(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(head),
                 lowered.begin(), LowerAscii);
  const LinkScheme* scheme = MatchScheme({lowered.data(), head}, kTextLinkSchemes);
  if (scheme == nullptr) return TagEnd;
  const Pos end_tag = FindLinkEnd(TagEnd + 1);
  if (end_tag < 0) return TagEnd;
  text_.link_label_end = end_tag;
  SetShownTarget(Shown(target, *scheme));
  text_.link_label_from = TagEnd + 1;
  return TagEnd;
}

// The target as the text mode may write it: valid UTF-8 with no control character
// and no blank but the space.
void Converter::SetShownTarget(std::string_view target) {
  std::string repaired;
  text_.link_shown.assign(CleanUtf8(target, repaired));
  if (HoldsControl(text_.link_shown)) {
    std::ranges::replace_if(
        text_.link_shown, [](char c) { return IsMarkupBlank(c); }, ' ');
  }
}

// Whether the label says what the target says. The label is read from the page
// (its tags left out, its references decoded), not from the lines: where its text
// went (a line, a table cell) must not change the answer.
bool Converter::LabelRepeatsTarget() const {
  if (text_.link_label_from >= 0 && text_.link_label_from < text_.link_label_end) {
    const std::string_view raw(
        data_ + text_.link_label_from,
        static_cast<std::size_t>(text_.link_label_end - text_.link_label_from));
    // A label without tags or references is read as it stands.
    if (std::ranges::none_of(raw, [](char c) { return c == '<' || c == '&'; })) {
      return SameWhenCompared(raw, text_.link_shown);
    }
  }
  std::string label;
  for (Pos p = text_.link_label_from; p >= 0 && p < text_.link_label_end; ++p) {
    if (data_[p] == '<') {
      const Pos end = FindTagEnd(p + 1);
      if (end < 0 || end >= text_.link_label_end) break;
      p = end;
    } else if (data_[p] == '&') {
      const std::size_t taken = ReadCharacterReference(
          {data_ + p, static_cast<std::size_t>(text_.link_label_end - p)}, false, label);
      if (taken == 0) label.push_back('&');
      p += taken == 0 ? 0 : static_cast<Pos>(taken) - 1;
    } else {
      label.push_back(data_[p]);
    }
  }
  return SameWhenCompared(label, text_.link_shown);
}

// The UTF-8 mode's end of a rendered link: the target in brackets after the label,
// unless the label repeats it. The end tag is consumed up to its ">", so that no
// character after it is cut.
Pos Converter::EndLinkLabel(Pos p) {
  if (options_.text.links == LinkTargets::kInline && !LabelRepeatsTarget()) {
    WriteTarget();
  } else if (options_.text.links == LinkTargets::kEnd && !LabelRepeatsTarget()) {
    std::string& line = state_.CurrentLine;
    line += TextSoFar().ends_with(' ') ? "[" : " [";
    // A number is part of its label: what follows the link follows it as written.
    AppendTargetNumber(text_.link_shown, line);
    line += "]";
    state_.LastWasSpace = false;
  }
  text_.link_label_end = -1;
  const Pos end = FindTagEnd(p + 2);
  return end < 0 ? size_ - 1 : end;
}

// The target after its label, set apart by one blank; its spaces, were there
// any, as a browser's address bar shows them, so that the line breaker takes the
// target as one word. Whether a blank follows it waits for what comes next
// (SetApartTarget).
void Converter::WriteTarget() {
  SettleTarget();
  std::string& line = state_.CurrentLine;
  // The label's last blank goes before the bracket, not inside its emphasis.
  if (line.ends_with(' ')) line.pop_back();
  const bool spaced = line.empty() && TextSoFar().ends_with(' ');
  // A closing emphasis mark goes where the label ends. In a cell the label may
  // have gone to the cell's text, which CurrentLine continues; in the flow it has
  // gone to a line already written.
  if (!line.empty() || (InTable() && !spaced)) {
    text_.target_mark_at = line.size();
  } else {
    text_.target_mark_at = TextModeState::kNoMark;
  }
  line += spaced ? "[" : " [";
  text_.target_start = line.size() - 1;
  std::string_view rest = text_.link_shown;
  for (std::size_t space; (space = rest.find(' ')) != std::string_view::npos;) {
    line.append(rest.substr(0, space)).append("%20");
    rest.remove_prefix(space + 1);
  }
  line.append(rest).push_back(']');
  text_.target_end = line.size();
  state_.LastWasSpace = false;
}

// Whether the target written last is still the end of CurrentLine, or a blank
// alone follows it: a mark that closes after that blank still closes before it.
bool Converter::TargetIsLast() const {
  const std::string& line = state_.CurrentLine;
  const std::size_t end = text_.target_end;
  if (end == 0 || line.size() < end || line.size() > end + 1) return false;
  return line[text_.target_start] == '[' && line[end - 1] == ']' &&
         (line.size() == end || line.back() == ' ');
}

// What follows the target is known once text comes after it, or when the line
// is written or moved to its cell: text gets a blank before it, except
// punctuation, which follows the target as it follows a word. Settled only
// then, so that the steps in between pay nothing; a rule that left the target
// elsewhere leaves nothing to settle.
void Converter::SetApartTarget() {
  std::string& line = state_.CurrentLine;
  const std::size_t end = text_.target_end;
  text_.target_end = 0;
  if (line.size() > end && line[end - 1] == ']' && line[text_.target_start] == '[' &&
      !StartsLeaningOnWord(std::string_view(line).substr(end))) {
    line.insert(end, 1, ' ');
  }
}

bool Converter::TargetStillWaits() {
  if (TargetIsLast()) return true;
  SetApartTarget();
  return false;
}

// Text about to follow the target written last, when a rule writes it in one
// piece (a mark): the blank between is set now, unless the text leans on the
// target, so that the text's own position stays where it was written.
void Converter::BeforeTextAfterTarget(std::string_view text) {
  if (text_.target_end == 0) return;
  if (state_.CurrentLine.size() != text_.target_end || !TargetIsLast()) return SetApartTarget();
  text_.target_end = 0;
  if (!StartsLeaningOnWord(text)) state_.CurrentLine.push_back(' ');
}

// An emphasis mark that closes right after the target closes before it, at the
// end of the label it stands around; one that opened with nothing but the target
// after it is taken out instead. False when the target is not the last text
// written, or its label's end has left CurrentLine.
bool Converter::CloseBeforeTarget(const OpenMark& open, std::string_view mark) {
  std::size_t& at = text_.target_mark_at;
  if (open.mark.empty() || !TargetIsLast() || at == TextModeState::kNoMark) return false;
  std::string& line = state_.CurrentLine;
  const std::optional<std::size_t> end = MarkEnd(open);
  if (end && *end <= at && line.find_first_not_of(' ', *end) >= at) {
    line.erase(*end - open.mark.size(), open.mark.size());
    at -= open.mark.size();
    text_.target_start -= open.mark.size();
    text_.target_end -= open.mark.size();
    return true;
  }
  line.insert(at, mark);
  at += mark.size();
  text_.target_start += mark.size();
  text_.target_end += mark.size();
  return true;
}

}  // namespace plaindoc
