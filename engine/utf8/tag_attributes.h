#pragma once

// A start tag's attributes as HTML's tokenizer reads them: names up to a blank,
// "/", ">" or "="; values quoted with either quote, or unquoted up to a blank or
// ">". Knows nothing of what the attributes mean.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace plaindoc {

struct TagAttribute {
  std::string_view name;   // as written; compare it ignoring letter case
  std::string_view value;  // as written, quotes removed, references not decoded
};

// Reads the attribute that starts at or after `at` in `text` (a tag's text after
// its name) into `out` and moves `at` past it. False when none is left before a
// ">" or the end. `closed` is cleared when the end came inside a quoted value.
bool NextAttribute(std::string_view text, std::size_t& at, TagAttribute& out,
                   bool* closed = nullptr);

// The raw value of the first attribute called `name` (lower case) in `text`, a
// tag's text from its element name on; `found` tells whether there was one.
std::string_view AttributeValue(std::string_view text, std::string_view name, bool& found);

// The same, as the block layout asks for it: an empty value for an attribute
// without "=", nothing when the tag has no such attribute.
std::optional<std::string_view> AttributeValue(std::string_view tag_text, std::string_view name);

// An integer as HTML reads one: blanks, a sign and digits, anything after them
// ignored; nothing without a digit. Held within +-999999999999999.
std::optional<std::int64_t> AttributeInteger(std::string_view text);

}  // namespace plaindoc
