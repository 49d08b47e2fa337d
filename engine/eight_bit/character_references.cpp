// Replaces character references by single Latin-1 bytes. A reference is "&", a
// name of at most 7 bytes and ";" within 8 bytes of the "&"; a stray "&" stays
// when a blank follows or it is doubled, and is dropped otherwise.
#include <cstdint>
#include <optional>

#include "engine/converter.h"
#include "engine/eight_bit/reference_table.h"
#include "engine/integer_text.h"
#include "engine/scanner/ascii.h"

namespace plaindoc {

namespace {

constexpr Pos kLongestReach = 8;  // the ";" may stand at most this far after the "&"

bool IsBlank(char c) {
  return c == ' ' || c == 13 || c == 10;
}

// HTML's hexadecimal form: "x" or "X" and hexadecimal digits only.
std::optional<std::int32_t> ParseHexReference(std::string_view text) {
  if (text.empty() || (text.front() != 'x' && text.front() != 'X')) return std::nullopt;
  return ParseHexDigits(text.substr(1));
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

Pos Converter::ApplyByteReferenceRules(Pos p) {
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
