// The UTF-8 mode leaves out what a browser does not show: an element with a
// hidden attribute or display: none in its style, with all its content, up to its
// end tag. An element whose end is not found is shown.
#include "engine/utf8/hidden_elements.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/converter.h"
#include "engine/scanner/ascii.h"
#include "engine/utf8/tag_attributes.h"

namespace plaindoc {

namespace {

// Elements that have no content: the tag alone is left out.
constexpr std::array<std::string_view, 14> kVoidElements = {
    "area",  "base", "br",   "col",   "embed",  "hr",    "img",
    "input", "link", "meta", "param", "source", "track", "wbr"};

// Element names longer than this are not looked after.
constexpr std::size_t kLongestHiddenName = 64;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsMarkupBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsMarkupBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool DisplaysNone(std::string_view style) {
  while (!style.empty()) {
    const std::size_t semicolon = std::min(style.find(';'), style.size());
    const std::string_view declaration = style.substr(0, semicolon);
    style.remove_prefix(std::min(semicolon + 1, style.size()));
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    if (!EqualIgnoringCase(Trimmed(declaration.substr(0, colon)), "display")) continue;
    std::string_view value = Trimmed(declaration.substr(colon + 1));
    const std::size_t bang = value.find('!');
    if (bang != std::string_view::npos) value = Trimmed(value.substr(0, bang));
    if (EqualIgnoringCase(value, "none")) return true;
  }
  return false;
}

bool HidesElement(std::string_view tag_text) {
  std::size_t at = 0;
  while (at < tag_text.size() && !EndsElementName(tag_text[at])) ++at;
  TagAttribute attribute;
  while (NextAttribute(tag_text, at, attribute)) {
    if (EqualIgnoringCase(attribute.name, "hidden")) return true;
    if (EqualIgnoringCase(attribute.name, "style") && DisplaysNone(attribute.value)) return true;
  }
  return false;
}

// The end is looked for with the element's own kind nested in it; the look-ahead
// of a whole file is at most four times its size, so that hidden elements never
// closed stay linear.
Pos Converter::HiddenElementEnd(std::string_view RawTagText, Pos TagEnd) {
  if (!HidesElement(RawTagText)) return -1;
  const auto name_end = std::ranges::find_if(RawTagText, EndsElementName);
  const auto length = static_cast<std::size_t>(name_end - RawTagText.begin());
  if (length > kLongestHiddenName) return -1;
  std::string name(RawTagText.substr(0, length));
  std::ranges::transform(name, name.begin(), LowerAscii);
  if (RawTagText.ends_with('/') || std::ranges::find(kVoidElements, name) != kVoidElements.end()) {
    return TagEnd;
  }
  if (text_.hidden_budget < 0) text_.hidden_budget = std::int64_t{4} * size_;
  int depth = 0;
  for (Pos c = TagEnd + 1; c < size_ && text_.hidden_budget > 0;) {
    const void* found = std::memchr(data_ + c, '<', static_cast<std::size_t>(size_ - c));
    if (found == nullptr) break;
    const Pos lt = static_cast<Pos>(static_cast<const char*>(found) - data_);
    text_.hidden_budget = std::max<std::int64_t>(0, text_.hidden_budget - (lt - c + 1));
    c = lt + 1;
    const bool closing = c < size_ && data_[c] == '/';
    if (!NameAt(closing ? c + 1 : c, name)) continue;
    if (!closing) {
      ++depth;
    } else if (depth-- == 0) {
      // A link being read ends where it ends: its end tag is still its end.
      if (LinkEndsWithin(TagEnd + 1, lt)) return text_.link_label_end - 1;
      return EndTagClose(lt);
    }
  }
  return -1;
}

}  // namespace plaindoc
