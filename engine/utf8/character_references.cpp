// The UTF-8 mode's character references, read as HTML reads them: every name of
// HTML and any Unicode value, written in UTF-8.
#include <algorithm>

#include "engine/converter.h"
#include "engine/generated/html_entities.h"
#include "engine/integer_text.h"
#include "engine/scanner/ascii.h"
#include "engine/utf8/character_references.h"
#include "engine/utf8/document_decoding.h"
#include "engine/utf8/utf8_text.h"

namespace plaindoc {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// What browsers make of a numeric reference's value: U+FFFD for 0, a surrogate or
// a value beyond U+10FFFF.
char32_t BrowserCodePoint(char32_t value) {
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return kReplacement;
  return value;
}

const HtmlEntity* FindEntity(std::string_view name) {
  const auto entity = std::ranges::lower_bound(kHtmlEntities, name, {}, &HtmlEntity::name);
  return entity != kHtmlEntities.end() && entity->name == name ? &*entity : nullptr;
}

// The longest name of the table without its ";".
constexpr std::size_t kLongestName = std::ranges::max(kHtmlEntities, {}, [](const HtmlEntity& e) {
                                       return e.name.size();
                                     }).name.size();

// The longest legacy name, one that needs no ";".
constexpr std::size_t kLongestLegacyName = [] {
  std::size_t longest = 0;
  for (const HtmlEntity& e : kHtmlEntities) {
    if (!e.name.ends_with(';')) longest = std::max(longest, e.name.size());
  }
  return longest;
}();

// Names that most pages use, looked at first.
constexpr HtmlEntity kCommonEntities[] = {
    {"amp;", "&"}, {"lt;", "<"}, {"gt;", ">"}, {"quot;", "\""}, {"nbsp;", "\xC2\xA0"}};

bool IsAlphanumeric(char c) {
  return IsAsciiDigit(c) || IsAsciiLetter(c);
}

// What a code point from a reference is written as: controls the text mode does
// not write (all but tab, LF, FF and CR) as U+FFFD, 0x80..0x9F as Windows-1252 has
// them.
void AppendReferenceCodePoint(char32_t cp, std::string& out) {
  if (cp >= 0x80 && cp <= 0x9F) {
    out += Windows1252Character(static_cast<unsigned char>(cp));
  } else if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\f' && cp != '\r') || cp == 0x7F) {
    out += kReplacementCharacter;
  } else {
    AppendUtf8(cp, out);
  }
}

std::size_t ReadNumericReference(std::string_view text, std::string& out) {
  std::size_t at = 2;  // past "&#"
  const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
  if (hex) ++at;
  const std::size_t digits = at;
  char32_t value = 0;
  for (; at < text.size(); ++at) {
    const int digit = hex ? HexDigit(text[at]) : (IsAsciiDigit(text[at]) ? text[at] - '0' : -1);
    if (digit < 0) break;
    value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
  }
  if (at == digits) return 0;  // "&#" and "&#x" without digits stay as written
  if (at < text.size() && text[at] == ';') ++at;
  AppendReferenceCodePoint(BrowserCodePoint(value), out);
  return at;
}

}  // namespace

std::size_t ReadCharacterReference(std::string_view text, bool in_attribute, std::string& out) {
  if (text.size() < 2) return 0;
  if (text[1] == '#') return ReadNumericReference(text, out);
  std::size_t end = 1;
  while (end < text.size() && end <= kLongestName && IsAlphanumeric(text[end])) ++end;
  if (end == 1) return 0;
  if (end < text.size() && text[end] == ';') {
    const std::string_view name = text.substr(1, end);
    // The commonest names, before the whole table is searched.
    for (const HtmlEntity& common : kCommonEntities) {
      if (common.name == name) {
        out += common.text;
        return end + 1;
      }
    }
    if (const HtmlEntity* entity = FindEntity(name)) {
      out += entity->text;
      return end + 1;
    }
  }
  // The longest legacy name that the text starts with.
  for (std::size_t size = std::min(end - 1, kLongestLegacyName); size >= 2; --size) {
    const HtmlEntity* entity = FindEntity(text.substr(1, size));
    if (entity == nullptr) continue;
    const std::size_t after = 1 + size;
    // Inside an attribute value, "&copy=" and "&copyx" are kept as written.
    if (in_attribute && after < text.size() &&
        (text[after] == '=' || IsAlphanumeric(text[after]))) {
      return 0;
    }
    out += entity->text;
    return after;
  }
  return 0;
}

std::string DecodeAttributeValue(std::string_view value) {
  std::string decoded;
  for (std::size_t at = 0; at < value.size();) {
    const std::size_t amp = value.find('&', at);
    decoded.append(value.substr(at, amp == std::string_view::npos ? amp : amp - at));
    if (amp == std::string_view::npos) break;
    const std::size_t taken = ReadCharacterReference(value.substr(amp), true, decoded);
    if (taken == 0) decoded.push_back('&');
    at = amp + std::max<std::size_t>(taken, 1);
  }
  return decoded;
}

// An "&" that starts no reference stays, and what follows it is read as text.
Pos Converter::ApplyTextReferenceRules(Pos p) {
  std::string text;
  const std::size_t taken =
      ReadCharacterReference({data_ + p, static_cast<std::size_t>(size_ - p)}, false, text);
  if (taken == 0) {
    state_.CurrentLine.push_back('&');
    state_.LastWasSpace = false;
    return p;
  }
  if (text.size() == 1 && IsMarkupBlank(text[0])) {
    AppendWhiteSpace(text[0]);
  } else if (text != kSoftHyphen) {  // shown only where it breaks a word
    state_.CurrentLine += text;
    state_.LastWasSpace = false;
  }
  return p + static_cast<Pos>(taken) - 1;
}

}  // namespace plaindoc
