#include "engine/utf8/tag_attributes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/scanner/ascii.h"

namespace plaindoc {

namespace {

constexpr std::int64_t kLargest = 999999999999999;

// What each byte is to the walk of NextAttribute, so that each step of it tests
// one table entry.
enum ByteClass : std::uint8_t {
  kBlank = 1,         // IsMarkupBlank
  kBeforeName = 2,    // skipped before a name: a blank or "/"
  kEndsName = 4,      // ends an attribute's name: a blank, "/", ">" or "="
  kEndsUnquoted = 8,  // ends an unquoted value: a blank or ">"
};

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    const bool blank = IsMarkupBlank(c);
    classes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
        (blank ? kBlank : 0) | (blank || c == '/' ? kBeforeName : 0) |
        (EndsElementName(c) || c == '=' ? kEndsName : 0) | (blank || c == '>' ? kEndsUnquoted : 0));
  }
  return classes;
}();

bool Is(char c, ByteClass what) {
  return (kByteClasses[static_cast<unsigned char>(c)] & what) != 0;
}

}  // namespace

// One table test a byte: links ask for their target once each, so this walk runs
// for every link.
bool NextAttribute(std::string_view text, std::size_t& at, TagAttribute& out, bool* closed) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin + std::min(at, text.size());
  while (p < end && Is(*p, kBeforeName)) ++p;
  if (p == end || *p == '>') {
    at = static_cast<std::size_t>(p - begin);
    return false;
  }
  // The first byte belongs to the name even when it is "=".
  const char* const name_start = p++;
  while (p < end && !Is(*p, kEndsName)) ++p;
  out.name = {name_start, static_cast<std::size_t>(p - name_start)};
  out.value = {};
  const char* after_name = p;
  while (after_name < end && Is(*after_name, kBlank)) ++after_name;
  if (after_name < end && *after_name == '=') {
    p = after_name + 1;
    while (p < end && Is(*p, kBlank)) ++p;
    if (p < end && (*p == '"' || *p == '\'')) {
      const char* close =
          static_cast<const char*>(std::memchr(p + 1, *p, static_cast<std::size_t>(end - p - 1)));
      if (close == nullptr && closed != nullptr) *closed = false;
      const char* const value_end = close == nullptr ? end : close;
      out.value = {p + 1, static_cast<std::size_t>(value_end - p - 1)};
      p = close == nullptr ? end : close + 1;
    } else if (p < end) {
      const char* const value_start = p;
      while (p < end && !Is(*p, kEndsUnquoted)) ++p;
      out.value = {value_start, static_cast<std::size_t>(p - value_start)};
    }
  }
  at = static_cast<std::size_t>(p - begin);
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
