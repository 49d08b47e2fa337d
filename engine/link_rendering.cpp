// Renders a link to an absolute target as its label followed by the target in
// brackets, consuming start tag, label and end tag in one step; in the UTF-8 mode
// the label is converted as text and the end tag adds the target. Other links are
// left to the ordinary conversion.
#include <cstring>

#include "engine/converter.h"
#include "engine/link_schemes.h"

namespace plaindoc {

namespace {

// The text between the first two double quotes of a tag text; empty without two.
std::string_view QuotedTarget(std::string_view tag_text, std::size_t* start) {
  const std::size_t open = tag_text.find('"');
  if (open == std::string_view::npos) return {};
  const std::size_t close = tag_text.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  *start = open + 1;
  return tag_text.substr(open + 1, close - open - 1);
}

const LinkScheme* MatchScheme(std::string_view target) {
  for (const LinkScheme& scheme : kLinkSchemes) {
    if (target.starts_with(scheme.prefix)) return &scheme;
  }
  return nullptr;
}

std::string_view Shown(std::string_view target, const LinkScheme& scheme) {
  switch (scheme.shown) {
    case ShownTarget::kWhole:
      return target;
    case ShownTarget::kAfterScheme:
      return target.substr(scheme.prefix.size());
    case ShownTarget::kAfterSchemeUnless:
      if (target.size() > scheme.prefix.size() && target[scheme.prefix.size()] == '/') {
        return target;
      }
      return target.substr(scheme.prefix.size());
  }
  return target;
}

}  // namespace

Pos Converter::RenderLink(std::string_view TagText, std::string_view RawTagText, Pos TagEnd) {
  std::size_t start = 0;
  const std::string_view target = QuotedTarget(TagText, &start);
  const LinkScheme* scheme = MatchScheme(target);
  if (scheme == nullptr) return TagEnd;
  const Pos end_tag = FindLinkEnd(TagEnd + 1);
  // Without an end tag in the data the link is ignored like an unaccepted one, so
  // the rest of the file is still converted.
  if (end_tag < 0) return TagEnd;

  const std::string_view shown = Shown(RawTagText.substr(start, target.size()), *scheme);
  if (InTextMode()) {
    // The label is converted like any text; its end tag adds the target.
    link_label_end_ = end_tag;
    link_shown_.assign(shown);
    return TagEnd;
  }
  const std::string_view label(data_ + TagEnd + 1, end_tag - (TagEnd + 1));
  std::string& line = state_.CurrentLine;
  line += label;
  line += " [";
  line += shown;
  line += "] ";
  return end_tag + 3;
}

// The UTF-8 mode's end of a rendered link: the target in brackets after the label.
// The end tag is consumed up to its ">", so that no character after it is cut.
Pos Converter::EndLinkLabel(Pos p) {
  std::string& line = state_.CurrentLine;
  line += line.ends_with(' ') ? "[" : " [";
  line += link_shown_;
  line += "] ";
  state_.LastWasSpace = true;
  link_label_end_ = -1;
  const Pos end = FindTagEnd(p + 2);
  return end < 0 ? size_ - 1 : end;
}

// The first position from `from` on that holds "<", "/" and "a" or "A", with all
// three bytes inside the data; -1 when there is none.
Pos Converter::FindLinkEnd(Pos from) {
  if (link_search_from_ >= 0 && link_search_from_ <= from && (link_end_ < 0 || link_end_ >= from)) {
    return link_end_;
  }
  link_search_from_ = from;
  link_end_ = -1;
  const char* data = data_;
  for (Pos c = from; c + 2 < size_;) {
    const void* found = std::memchr(data + c, '<', static_cast<std::size_t>(size_ - 2 - c));
    if (found == nullptr) break;
    c = static_cast<Pos>(static_cast<const char*>(found) - data);
    if (data[c + 1] == '/' && (data[c + 2] == 'a' || data[c + 2] == 'A')) {
      link_end_ = c;
      break;
    }
    ++c;
  }
  return link_end_;
}

}  // namespace plaindoc
