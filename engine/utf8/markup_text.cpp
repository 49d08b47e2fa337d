#include "engine/utf8/markup_text.h"

#include <array>

#include "engine/scanner/ascii.h"
#include "engine/utf8/character_references.h"
#include "engine/utf8/tag_attributes.h"
#include "engine/utf8/utf8_text.h"

namespace plaindoc {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Text collected a piece at a time; each run of blanks becomes one space when it
// is taken, whether written or from a reference.
class CollapsedText {
 public:
  void Add(char c) { text_.push_back(c); }
  void Add(std::string_view piece) { text_.append(piece); }
  std::string& Text() { return text_; }

  // Collapsed, trimmed and made valid UTF-8 with no control character.
  std::string Take() {
    std::string collapsed;
    collapsed.reserve(text_.size());
    for (const char c : text_) {
      if (!IsBlank(c)) {
        collapsed.push_back(c);
      } else if (!collapsed.empty() && collapsed.back() != ' ') {
        collapsed.push_back(' ');
      }
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    std::string repaired;
    const std::string_view clean = CleanUtf8(collapsed, repaired);
    return clean.data() == collapsed.data() ? collapsed : std::string(clean);
  }

 private:
  std::string text_;
};

// The ">" that ends the tag whose text starts at `from`, past quoted values; npos
// when there is none.
std::size_t TagEndIn(std::string_view raw, std::size_t from) {
  for (std::size_t i = from; i < raw.size(); ++i) {
    if (raw[i] == '>') return i;
    if (raw[i] != '"' && raw[i] != '\'') continue;
    std::size_t before = i;
    while (before > from && IsMarkupBlank(raw[before - 1])) --before;
    if (before == from || raw[before - 1] != '=') continue;
    const std::size_t close = raw.find(raw[i], i + 1);
    if (close == std::string_view::npos) return raw.find('>', i + 1);
    i = close;
  }
  return std::string_view::npos;
}

// The elements whose content a reader never sees as text of the label.
constexpr std::array<std::string_view, 3> kNotText = {"script", "style", "template"};

// Where the content of the element `name` ends in `raw` from `from` on: past its
// end tag, or the end of `raw`.
std::size_t PastEndTag(std::string_view raw, std::string_view name, std::size_t from) {
  for (std::size_t at = raw.find("</", from); at != std::string_view::npos;
       at = raw.find("</", at + 2)) {
    const std::size_t after = at + 2 + name.size();
    if (after <= raw.size() && EqualIgnoringCase(raw.substr(at + 2, name.size()), name) &&
        (after == raw.size() || EndsElementName(raw[after]))) {
      const std::size_t end = raw.find('>', after);
      return end == std::string_view::npos ? raw.size() : end + 1;
    }
  }
  return raw.size();
}

bool NamedAs(std::string_view tag, std::string_view name) {
  return tag.size() >= name.size() && EqualIgnoringCase(tag.substr(0, name.size()), name) &&
         (tag.size() == name.size() || EndsElementName(tag[name.size()]));
}

}  // namespace

std::string TextOfValue(std::string_view raw_value) {
  CollapsedText text;
  text.Add(DecodeAttributeValue(raw_value));
  return text.Take();
}

std::string TextOfContent(std::string_view raw, ContentReading reading) {
  CollapsedText text;
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (c == '&') {
      const std::size_t taken = ReadCharacterReference(raw.substr(i), false, text.Text());
      if (taken == 0) text.Add('&');
      i += taken == 0 ? 1 : taken;
      continue;
    }
    const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (c != '<' || reading == ContentReading::kTagsAsText ||
        !(IsAsciiLetter(next) || next == '/' || next == '!' || next == '?')) {
      text.Add(c);
      ++i;
      continue;
    }
    if (raw.substr(i).starts_with("<!--")) {
      const std::size_t end = raw.find("-->", i + 4);
      i = end == std::string_view::npos ? raw.size() : end + 3;
      continue;
    }
    const std::size_t end = TagEndIn(raw, i + 1);
    if (end == std::string_view::npos) break;
    const std::string_view tag = raw.substr(i + 1, end - i - 1);
    i = end + 1;
    if (NamedAs(tag, "img")) {
      bool found = false;
      const std::string alt = TextOfValue(AttributeValue(tag, "alt", found));
      if (!alt.empty()) {
        text.Add(' ');
        text.Add(alt);
        text.Add(' ');
      }
    } else if (NamedAs(tag, "br")) {
      text.Add(' ');
    }
    for (const std::string_view name : kNotText) {
      if (NamedAs(tag, name)) i = PastEndTag(raw, name, i);
    }
    if (reading == ContentReading::kSvgDropped && NamedAs(tag, "svg") && !tag.ends_with('/')) {
      i = PastEndTag(raw, "svg", i);
    }
  }
  return text.Take();
}

}  // namespace plaindoc
