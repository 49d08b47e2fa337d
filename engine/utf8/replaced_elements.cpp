// The UTF-8 mode's elements that a browser shows as something other than their
// markup: an image as its alt text, in its place; the page title's content as
// text; an svg's title and desc as nothing, unless the svg is all that a link
// shows, whose label its title then is.
#include <algorithm>
#include <cstring>

#include "engine/converter.h"
#include "engine/scanner/ascii.h"
#include "engine/utf8/markup_text.h"
#include "engine/utf8/tag_attributes.h"
#include "engine/utf8/text_elements.h"

namespace plaindoc {

namespace {

// What may stand before replaced text without a blank: an opening bracket or
// quote.
bool OpensText(char c) {
  return c == ' ' || c == '(' || c == '[' || c == '{' || c == '"' || c == '\'';
}

}  // namespace

// Set apart from a word before it, and from a word, a bracket or a tag after it:
// "Email [________] [Sign up]", never "Email[____][Sign up]".
void Converter::AppendReplacedText(std::string_view text, Pos TagEnd) {
  if (text.empty()) return;
  std::string& line = state_.CurrentLine;
  if (!state_.LastWasSpace) {
    const std::string& so_far = TextSoFar();
    // An emphasis mark opened just before stays against the text.
    const bool opening_mark =
        text_.emphasis.InnermostWritten() && (so_far.ends_with('_') || so_far.ends_with('*'));
    if (!so_far.empty() && !OpensText(so_far.back()) && !opening_mark) line.push_back(' ');
  }
  line += text;
  state_.LastWasSpace = false;
  const Pos after = TagEnd + 1;
  const char next = after < size_ ? data_[after] : ' ';
  const bool tag_follows = next == '<' && after + 1 < size_ && IsAsciiLetter(data_[after + 1]);
  if (WordAt(after) || tag_follows || next == '(' || next == '[') {
    line.push_back(' ');
    state_.LastWasSpace = true;
  }
}

Pos Converter::ImageRule(std::string_view RawTagText, Pos TagEnd) {
  // The main content is the article's text, not its pictures': their words stay
  // only in a table's cells, where they may be all that a cell says.
  if (options_.text.main_content && !InTable()) return TagEnd;
  bool found = false;
  const std::string_view alt = AttributeValue(RawTagText, "alt", found);
  if (found && !alt.empty()) AppendReplacedText(TextOfValue(alt), TagEnd);
  return TagEnd;
}

void Converter::SvgRule(bool closing, std::string_view RawTagText) {
  if (closing) {
    if (text_.svg_depth > 0) --text_.svg_depth;
  } else if (!RawTagText.ends_with('/')) {
    ++text_.svg_depth;
  }
}

// Outside svg, a title is the page's: its marks are the tag rules' own, and its
// content is read as text, no markup inside, up to its end tag.
Pos Converter::SvgTextRule(const TextElement& element, bool closing, std::string_view RawTagText,
                           std::uint64_t head, Pos TagEnd) {
  const bool title = element.name == "title";
  if (text_.svg_depth == 0) {
    if (!title) return TagEnd;
    if (!closing) {
      const Pos end_tag = EndTagAt("title", TagEnd + 1);
      text_.title_text_end = end_tag < 0 ? size_ : end_tag;
    }
    return ApplyElementTagRule(element, RawTagText, head, TagEnd);
  }
  if (closing || RawTagText.ends_with('/')) return TagEnd;
  const Pos end_tag = EndTagAt(element.name, TagEnd + 1);
  if (end_tag < 0 || LinkEndsWithin(TagEnd + 1, end_tag)) return TagEnd;
  if (title && IsIconOfLink(TagEnd)) {
    const std::string_view content(data_ + TagEnd + 1,
                                   static_cast<std::size_t>(end_tag - TagEnd - 1));
    AppendReplacedText(TextOfContent(content, ContentReading::kTagsDropped), end_tag - 1);
  }
  return EndTagClose(end_tag);
}

// Whether the svg being read is all that the link around it shows: its label has
// no words besides the svg elements in it, asked once a link. The first title of
// such a link is its label.
bool Converter::IsIconOfLink(Pos TagEnd) {
  const Pos link = text_.link_label_from;
  if (text_.link_label_end < TagEnd || link < 0 || text_.titled_link == link) return false;
  if (text_.icon_link != link) {
    text_.icon_link = link;
    const std::string_view label(data_ + link,
                                 static_cast<std::size_t>(text_.link_label_end - link));
    text_.icon_link_has_words = !TextOfContent(label, ContentReading::kSvgDropped).empty();
  }
  if (text_.icon_link_has_words) return false;
  text_.titled_link = link;
  return true;
}

// A search that found no end tag from a position on is remembered by name: none
// comes later either, so that unclosed elements never make the scan quadratic.
Pos Converter::EndTagAt(std::string_view name, Pos from) {
  auto miss = std::ranges::find(text_.end_tag_misses, name, &EndTagMiss::name);
  if (miss != text_.end_tag_misses.end() && miss->from >= 0 && miss->from <= from) return -1;
  // A "<" at the last position starts no end tag.
  for (Pos c = from; c + 1 < size_;) {
    const void* found = std::memchr(data_ + c, '<', static_cast<std::size_t>(size_ - 1 - c));
    if (found == nullptr) break;
    c = static_cast<Pos>(static_cast<const char*>(found) - data_);
    if (data_[c + 1] == '/' && NameAt(c + 2, name)) return c;
    ++c;
  }
  if (miss == text_.end_tag_misses.end()) {
    miss = std::ranges::find(text_.end_tag_misses, std::string_view{}, &EndTagMiss::name);
  }
  if (miss != text_.end_tag_misses.end()) *miss = {name, from};
  return -1;
}

Pos Converter::EndTagClose(Pos at) const {
  const Pos end = at + 2 < size_ ? FindTagEnd(at + 2) : -1;
  return end < 0 ? size_ - 1 : end;
}

}  // namespace plaindoc
