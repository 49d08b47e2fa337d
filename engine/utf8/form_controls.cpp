// The UTF-8 mode's form controls as a reader sees them, each in one bracketed
// form: a button "[Sign up]", a text field its value or placeholder and a line to
// write on "[Search______]", a check box "[x]" or "[ ]", a radio button "(*)" or
// "( )", a select its selected option "[Red v]", a textarea its text as a field.
// Hidden inputs show nothing. The blanks inside a control never break a line.
#include <algorithm>
#include <string>

#include "engine/converter.h"
#include "engine/scanner/ascii.h"
#include "engine/utf8/display_columns.h"
#include "engine/utf8/markup_text.h"
#include "engine/utf8/tag_attributes.h"

namespace plaindoc {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
// A radio button not chosen; what follows a select's option.
constexpr std::string_view kRadioOff = "(\xC2\xA0)";
constexpr std::string_view kSelectMark = "\xC2\xA0v";
// A text field is at least this many columns wide inside its brackets.
constexpr std::size_t kFieldColumns = 12;

// `text` in brackets, with `after` before the closing one.
std::string Bracketed(std::string_view text, std::string_view after = {}) {
  std::string shown;
  shown.reserve(text.size() + after.size() + 2);
  shown.push_back('[');
  shown.append(text);
  shown.append(after);
  shown.push_back(']');
  return shown;
}

std::string Button(std::string_view label) {
  return label.empty() ? std::string() : Bracketed(label);
}

// The text, then underscores up to kFieldColumns columns, at least one.
std::string Field(std::string_view text) {
  const std::size_t columns = DisplayColumns(text);
  return Bracketed(text, std::string(columns < kFieldColumns ? kFieldColumns - columns : 1, '_'));
}

// A password's characters, one "*" each.
std::string Masked(std::string_view text) {
  return std::string(
      static_cast<std::size_t>(std::ranges::count_if(
          text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })),
      '*');
}

// The text of an attribute's value; empty when there is none.
std::string ValueOf(std::string_view tag_text, std::string_view name) {
  bool found = false;
  const std::string_view value = AttributeValue(tag_text, name, found);
  return found ? TextOfValue(value) : std::string();
}

bool Has(std::string_view tag_text, std::string_view name) {
  return AttributeValue(tag_text, name).has_value();
}

std::string Lowered(std::string text) {
  std::ranges::transform(text, text.begin(), LowerAscii);
  return text;
}

// What a control with no words of its own is called by its own attributes.
std::string NameOfControl(std::string_view tag_text) {
  for (const std::string_view name : {"aria-label", "title", "value"}) {
    std::string label = ValueOf(tag_text, name);
    if (!label.empty()) return label;
  }
  return {};
}

// The selected options' texts, or the first option's when none is selected.
std::string ChosenOptions(std::string_view content) {
  std::string first;
  std::string chosen;
  bool any = false;
  for (std::size_t at = 0; (at = content.find('<', at)) != std::string_view::npos;) {
    const std::string_view rest = content.substr(at + 1);
    if (rest.size() < 7 || !EqualIgnoringCase(rest.substr(0, 6), "option") ||
        !EndsElementName(rest[6])) {
      ++at;
      continue;
    }
    const std::size_t tag_end = content.find('>', at);
    if (tag_end == std::string_view::npos) break;
    const std::string_view tag = content.substr(at + 1, tag_end - at - 1);
    // The option's text runs to the next tag of an option or group.
    std::size_t text_end = tag_end + 1;
    for (; (text_end = content.find('<', text_end)) != std::string_view::npos; ++text_end) {
      const std::string_view next = content.substr(text_end + 1);
      const std::string_view name = next.substr(next.starts_with('/') ? 1 : 0);
      if (name.size() >= 6 &&
          (EqualIgnoringCase(name.substr(0, 6), "option") ||
           (name.size() >= 8 && EqualIgnoringCase(name.substr(0, 8), "optgroup")))) {
        break;
      }
    }
    if (text_end == std::string_view::npos) text_end = content.size();
    std::string text = ValueOf(tag, "label");
    if (text.empty()) {
      text = TextOfContent(content.substr(tag_end + 1, text_end - tag_end - 1),
                           ContentReading::kTagsDropped);
    }
    if (!any && first.empty() && !text.empty()) first = text;
    if (Has(tag, "selected")) {
      if (any && !text.empty()) chosen += ", ";
      chosen += text;
      any = true;
    }
    at = text_end;
  }
  return any ? chosen : first;
}

}  // namespace

Pos Converter::InputRule(std::string_view RawTagText, Pos TagEnd) {
  const std::string type = Lowered(ValueOf(RawTagText, "type"));
  std::string shown;
  if (type == "hidden" || type == "range" || type == "color") {
    return TagEnd;
  } else if (type == "checkbox") {
    shown = Has(RawTagText, "checked") ? "[x]" : Bracketed(kNoBreakSpace);
  } else if (type == "radio") {
    shown = Has(RawTagText, "checked") ? "(*)" : kRadioOff;
  } else if (type == "submit" || type == "reset" || type == "button" || type == "image") {
    std::string label = ValueOf(RawTagText, type == "image" ? "alt" : "value");
    if (label.empty() && type != "button") label = type == "reset" ? "Reset" : "Submit";
    shown = Button(label);
  } else if (type == "file") {
    shown = Button("Choose file");
  } else {
    const std::string value = ValueOf(RawTagText, "value");
    shown = Field(value.empty()        ? ValueOf(RawTagText, "placeholder")
                  : type == "password" ? Masked(value)
                                       : value);
  }
  AppendReplacedText(shown, TagEnd);
  return TagEnd;
}

// A button shows the words of its content; its own name, or an icon's title,
// when it has none. Its content is read at once, up to its end tag.
Pos Converter::ButtonRule(bool closing, std::string_view RawTagText, Pos TagEnd) {
  if (closing) return TagEnd;
  const Pos end_tag = EndTagAt("button", TagEnd + 1);
  if (end_tag < 0 || LinkEndsWithin(TagEnd + 1, end_tag)) {
    AppendReplacedText(Button(NameOfControl(RawTagText)), TagEnd);
    return TagEnd;
  }
  const std::string_view content(data_ + TagEnd + 1,
                                 static_cast<std::size_t>(end_tag - TagEnd - 1));
  std::string label = TextOfContent(content, ContentReading::kSvgDropped);
  if (label.empty()) label = NameOfControl(RawTagText);
  if (label.empty()) label = TextOfContent(content, ContentReading::kTagsDropped);
  const Pos end = EndTagClose(end_tag);
  AppendReplacedText(Button(label), end);
  return end;
}

// The options are never text of their own; a select never closed takes the rest
// of the data, as HTML reads it.
Pos Converter::SelectRule(std::string_view, Pos TagEnd) {
  const Pos end_tag = EndTagAt("select", TagEnd + 1);
  const Pos content_end = end_tag < 0 || LinkEndsWithin(TagEnd + 1, end_tag)
                              ? (end_tag < 0 ? size_ : text_.link_label_end)
                              : end_tag;
  const std::string_view content(data_ + TagEnd + 1,
                                 static_cast<std::size_t>(content_end - TagEnd - 1));
  const std::string chosen = ChosenOptions(content);
  const Pos end = content_end == end_tag ? EndTagClose(end_tag) : content_end - 1;
  if (!chosen.empty()) {
    AppendReplacedText(Bracketed(chosen, kSelectMark), end);
  }
  return end;
}

// Its content is text, no markup inside, up to its end tag.
Pos Converter::TextAreaRule(std::string_view RawTagText, Pos TagEnd) {
  const Pos end_tag = EndTagAt("textarea", TagEnd + 1);
  const Pos content_end = end_tag < 0 ? size_ : end_tag;
  const std::string_view content(data_ + TagEnd + 1,
                                 static_cast<std::size_t>(content_end - TagEnd - 1));
  std::string text = TextOfContent(content, ContentReading::kTagsAsText);
  if (text.empty()) text = ValueOf(RawTagText, "placeholder");
  const Pos end = end_tag < 0 ? size_ - 1 : EndTagClose(end_tag);
  AppendReplacedText(Field(text), end);
  return end;
}

}  // namespace plaindoc
