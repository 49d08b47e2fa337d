#include "engine/tag_attributes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/ascii.h"

namespace plaindoc {

namespace {

constexpr std::int64_t kLargest = 999999999999999;

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsMarkupBlank(text[at])) ++at;
  return at;
}

// What each byte is to the walk of AttributeValue, so that each step of it tests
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

// EqualIgnoringCase for the name.size() bytes at `text`: a byte that is not the
// name's own is its capital only when the name's byte is a letter, and a letter's
// capital differs from it in the 0x20 bit alone.
bool SameName(const char* text, std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char n = LowerAscii(name[i]);
    if (text[i] != n && !(IsAsciiLetter(n) && (text[i] | 0x20) == n)) return false;
  }
  return true;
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

// NextAttribute's walk, over pointers and with the name compared as soon as it
// ends: links ask for their target once each, so this runs for every link.
std::string_view AttributeValue(std::string_view text, std::string_view name, bool& found) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && !EndsElementName(*p)) ++p;
  found = false;
  for (;;) {
    while (p < end && Is(*p, kBeforeName)) ++p;
    if (p == end || *p == '>') return {};
    // The first byte belongs to the name even when it is "=".
    const char* const name_start = p++;
    while (p < end && !Is(*p, kEndsName)) ++p;
    const bool match =
        static_cast<std::size_t>(p - name_start) == name.size() && SameName(name_start, name);
    const char* after_name = p;
    while (after_name < end && Is(*after_name, kBlank)) ++after_name;
    if (after_name == end || *after_name != '=') {
      if (match) {
        found = true;
        return {};
      }
      continue;
    }
    p = after_name + 1;
    while (p < end && Is(*p, kBlank)) ++p;
    std::string_view value;
    if (p < end && (*p == '"' || *p == '\'')) {
      const char* close =
          static_cast<const char*>(std::memchr(p + 1, *p, static_cast<std::size_t>(end - p - 1)));
      if (close == nullptr) close = end;
      value = {p + 1, static_cast<std::size_t>(close - p - 1)};
      p = close == end ? end : close + 1;
    } else {
      const char* const value_start = p;
      while (p < end && !Is(*p, kEndsUnquoted)) ++p;
      value = {value_start, static_cast<std::size_t>(p - value_start)};
    }
    if (match) {
      found = true;
      return value;
    }
  }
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
