#include "engine/tag_attributes.h"

#include "engine/ascii.h"

namespace plaindoc {

namespace {

constexpr std::int64_t kLargest = 999999999999999;

bool EndsAttributeName(char c) {
  return IsMarkupBlank(c) || c == '=' || c == '/' || c == '>';
}

}  // namespace

std::optional<std::string_view> AttributeValue(std::string_view tag_text, std::string_view name) {
  std::size_t i = 0;
  const std::size_t size = tag_text.size();
  while (i < size && !IsMarkupBlank(tag_text[i]) && tag_text[i] != '/') ++i;  // the element name
  while (i < size) {
    while (i < size && (IsMarkupBlank(tag_text[i]) || tag_text[i] == '/')) ++i;
    const std::size_t name_start = i;
    while (i < size && (i == name_start || !EndsAttributeName(tag_text[i]))) ++i;
    const std::string_view found = tag_text.substr(name_start, i - name_start);
    while (i < size && IsMarkupBlank(tag_text[i])) ++i;
    std::string_view value;
    if (i < size && tag_text[i] == '=') {
      ++i;
      while (i < size && IsMarkupBlank(tag_text[i])) ++i;
      if (i < size && (tag_text[i] == '"' || tag_text[i] == '\'')) {
        const char quote = tag_text[i++];
        std::size_t end = tag_text.find(quote, i);
        if (end == std::string_view::npos) end = size;
        value = tag_text.substr(i, end - i);
        i = end + 1;
      } else {
        const std::size_t start = i;
        while (i < size && !IsMarkupBlank(tag_text[i])) ++i;
        value = tag_text.substr(start, i - start);
      }
    }
    if (EqualIgnoringCase(found, name)) return value;
  }
  return std::nullopt;
}

std::optional<std::int64_t> AttributeInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsMarkupBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value > kLargest / 10 ? kLargest : std::min(kLargest, value * 10 + (text[i] - '0'));
  }
  return negative ? -value : value;
}

}  // namespace plaindoc
