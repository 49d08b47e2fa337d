#include "engine/tag_attributes.h"

#include <algorithm>

#include "engine/ascii.h"

namespace plaindoc {

namespace {

constexpr std::int64_t kLargest = 999999999999999;

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsMarkupBlank(text[at])) ++at;
  return at;
}

}  // namespace

bool NextAttribute(std::string_view text, std::size_t& at, TagAttribute& out, bool* closed) {
  while (at < text.size() && (IsMarkupBlank(text[at]) || text[at] == '/')) ++at;
  if (at >= text.size() || text[at] == '>') return false;
  // The first byte belongs to the name even when it is "=".
  const std::size_t name_start = at++;
  while (at < text.size() && !EndsElementName(text[at]) && text[at] != '=') ++at;
  out.name = text.substr(name_start, at - name_start);
  out.value = {};
  const std::size_t after_name = SkipBlanks(text, at);
  if (after_name >= text.size() || text[after_name] != '=') return true;
  at = SkipBlanks(text, after_name + 1);
  if (at >= text.size()) return true;
  const char quote = text[at];
  if (quote == '"' || quote == '\'') {
    const std::size_t close = text.find(quote, at + 1);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    if (close == std::string_view::npos && closed != nullptr) *closed = false;
    out.value = text.substr(at + 1, end - at - 1);
    at = close == std::string_view::npos ? text.size() : close + 1;
    return true;
  }
  const std::size_t value_start = at;
  while (at < text.size() && !IsMarkupBlank(text[at]) && text[at] != '>') ++at;
  out.value = text.substr(value_start, at - value_start);
  return true;
}

std::string_view AttributeValue(std::string_view text, std::string_view name, bool& found) {
  std::size_t at = 0;
  while (at < text.size() && !EndsElementName(text[at])) ++at;
  TagAttribute attribute;
  while (NextAttribute(text, at, attribute)) {
    if (EqualIgnoringCase(attribute.name, name)) {
      found = true;
      return attribute.value;
    }
  }
  found = false;
  return {};
}

std::optional<std::string_view> AttributeValue(std::string_view tag_text, std::string_view name) {
  bool found = false;
  const std::string_view value = AttributeValue(tag_text, name, found);
  if (!found) return std::nullopt;
  return value;
}

std::optional<std::int64_t> AttributeInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsMarkupBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size() || !IsAsciiDigit(text[i])) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
    value = value > kLargest / 10 ? kLargest : std::min(kLargest, value * 10 + (text[i] - '0'));
  }
  return negative ? -value : value;
}

}  // namespace plaindoc
