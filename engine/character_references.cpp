// Replaces character references by single Latin-1 bytes. A reference is "&", a
// name of at most 7 bytes and ";" within 8 bytes of the "&"; a stray "&" stays
// when a blank follows or it is doubled, and is dropped otherwise. The UTF-8 mode
// has a twin: every name of HTML and any Unicode value, written in UTF-8.
#include <algorithm>

#include "engine/ascii.h"
#include "engine/converter.h"
#include "engine/document_decoding.h"
#include "engine/html_entities.h"
#include "engine/integer_text.h"
#include "engine/reference_table.h"
#include "engine/utf8_text.h"

namespace plaindoc {

namespace {

constexpr Pos kLongestReach = 8;  // the ";" may stand at most this far after the "&"

// The UTF-8 mode's reach: the longest name of HTML with its ";".
constexpr Pos kLongestTextReach =
    static_cast<Pos>(std::ranges::max(kHtmlEntities, {}, [](const HtmlEntity& e) {
                       return e.name.size();
                     }).name.size());

constexpr char32_t kReplacement = 0xFFFD;

bool IsBlank(char c) {
  return c == ' ' || c == 13 || c == 10;
}

// HTML's hexadecimal form: "x" or "X" and hexadecimal digits only.
std::optional<std::int32_t> ParseHexReference(std::string_view text) {
  if (text.empty() || (text.front() != 'x' && text.front() != 'X')) return std::nullopt;
  return ParseHexDigits(text.substr(1));
}

// The digits of a numeric reference's value, decimal or after "x" or "X"
// hexadecimal, as browsers read them: values beyond U+10FFFF (however many digits)
// give U+FFFD. Nothing when the text is not such a number.
std::optional<char32_t> ParseCodePoint(std::string_view text) {
  int base = 10;
  if (!text.empty() && (text.front() == 'x' || text.front() == 'X')) {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  char32_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f') {
      digit = LowerAscii(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = std::min<char32_t>(value * base + digit, 0x110000);
  }
  return value;
}

// What browsers make of a numeric reference's value: U+FFFD for 0, a surrogate or
// a value beyond U+10FFFF (AppendCodePoint gives 0x80..0x9F Windows-1252's
// characters).
char32_t BrowserCodePoint(char32_t value) {
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return kReplacement;
  return value;
}

const HtmlEntity* FindEntity(std::string_view name_with_semicolon) {
  const auto entity =
      std::ranges::lower_bound(kHtmlEntities, name_with_semicolon, {}, &HtmlEntity::name);
  return entity != kHtmlEntities.end() && entity->name == name_with_semicolon ? &*entity : nullptr;
}

}  // namespace

Pos Converter::StrayAmpersand(Pos p) {
  ConversionState& s = state_;
  const char* data = data_;
  if (p + 1 < size_ && IsBlank(data[p + 1])) {
    s.CurrentLine.push_back('&');
    s.LastWasSpace = false;
    return p;
  }
  if (p + 1 < size_ && data[p + 1] == '&') {
    s.CurrentLine.push_back('&');
    s.LastWasSpace = false;
    return p + 1;
  }
  return -1;
}

Pos Converter::ApplyReferenceRules(Pos p) {
  if (InTextMode()) return ApplyTextReferenceRules(p);
  if (const Pos stray = StrayAmpersand(p); stray >= 0) return stray;
  ConversionState& s = state_;
  const char* data = data_;
  Pos x = p + 1;
  while (x < size_ && data[x] != ';' && x - p < kLongestReach) ++x;
  if (x >= size_ || data[x] != ';') return p;  // no reference: only the "&" is dropped

  const std::string_view name(data + p + 1, x - p - 1);
  s.LastWasSpace = false;
  if (name.empty()) return x;
  if (name.front() == '#') {
    AppendNumericReference(name.substr(1));
  } else {
    AppendNamedReference(name);
  }
  return x;
}

// The value's low 8 bits; a space made this way counts as collapsed white space.
// Text that is no number vanishes like an unknown name.
void Converter::AppendNumericReference(std::string_view text) {
  std::optional<std::int32_t> value = ParseHexReference(text);
  if (!value) value = ParseInteger(text);
  if (!value) return;
  const char byte = static_cast<char>(static_cast<std::uint32_t>(*value) & 0xFF);
  state_.CurrentLine.push_back(byte);
  if (byte == ' ') state_.LastWasSpace = true;
}

// A name that is not one of HTML's, or a number that is not one, stays as text, as
// browsers show it; with no ";" in reach, the "&" is dropped as in the 8-bit mode.
Pos Converter::ApplyTextReferenceRules(Pos p) {
  if (const Pos stray = StrayAmpersand(p); stray >= 0) return stray;
  ConversionState& s = state_;
  const char* data = data_;
  Pos x = p + 1;
  while (x < size_ && data[x] != ';' && x - p < kLongestTextReach) ++x;
  if (x >= size_ || data[x] != ';') return p;

  s.LastWasSpace = false;
  const std::string_view name(data + p + 1, x - p - 1);
  if (name.starts_with('#')) {
    if (const std::optional<char32_t> value = ParseCodePoint(name.substr(1))) {
      AppendCodePoint(BrowserCodePoint(*value));
      return x;
    }
  } else if (const HtmlEntity* entity = FindEntity({data + p + 1, name.size() + 1})) {
    if (entity->text == "\n") {
      AppendCodePoint('\n');
    } else {
      s.CurrentLine += entity->text;
    }
    return x;
  }
  s.CurrentLine.push_back('&');
  return p;
}

// Control characters become what the text mode may write: a line break or form
// feed a collapsed space, any other but tab U+FFFD.
void Converter::AppendCodePoint(char32_t cp) {
  std::string& line = state_.CurrentLine;
  if (cp == ' ' || cp == '\n' || cp == '\r' || cp == '\f') {
    line.push_back(' ');
    state_.LastWasSpace = true;
  } else if (cp >= 0x80 && cp <= 0x9F) {
    line += Windows1252Character(static_cast<unsigned char>(cp));
  } else if ((cp < 0x20 && cp != '\t') || cp == 0x7F) {
    line += kReplacementCharacter;
  } else {
    AppendUtf8(cp, line);
  }
}

// An exact match first; only when there is none, a match ignoring letter case.
void Converter::AppendNamedReference(std::string_view name) {
  for (const NamedReference& row : kNamedReferences) {
    if (row.name == name) {
      state_.CurrentLine.push_back(static_cast<char>(row.byte));
      return;
    }
  }
  for (const NamedReference& row : kNamedReferences) {
    if (EqualIgnoringCase(row.name, name)) {
      state_.CurrentLine.push_back(static_cast<char>(row.byte));
      return;
    }
  }
}

}  // namespace plaindoc
