// Renders a link to an absolute target as its label followed by the target in
// brackets, consuming start tag, label and end tag in one step. Other links are
// left to the ordinary conversion.
#include "engine/converter.h"
#include "engine/eight_bit/link_schemes.h"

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

}  // namespace

Pos Converter::RenderLink(std::string_view TagText, std::string_view RawTagText, Pos TagEnd) {
  std::size_t start = 0;
  const std::string_view target = QuotedTarget(TagText, &start);
  const LinkScheme* scheme = MatchScheme(target, kLinkSchemes);
  if (scheme == nullptr) return TagEnd;
  const Pos end_tag = FindLinkEnd(TagEnd + 1);
  // Without an end tag in the data the link is ignored like an unaccepted one, so
  // the rest of the file is still converted.
  if (end_tag < 0) return TagEnd;

  const std::string_view shown = Shown(RawTagText.substr(start, target.size()), *scheme);
  const std::string_view label(data_ + TagEnd + 1, end_tag - (TagEnd + 1));
  std::string& line = state_.CurrentLine;
  line += label;
  line += " [";
  line += shown;
  line += "] ";
  return end_tag + 3;
}

}  // namespace plaindoc
