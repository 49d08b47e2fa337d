#pragma once

// Attributes of a tag as the block layout reads them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace plaindoc {

// The value of the attribute `name` (lower case) in a tag's text (what stands
// between "<" and ">"), quoted or not; an empty value for one without "=";
// nothing when the tag has no such attribute.
std::optional<std::string_view> AttributeValue(std::string_view tag_text, std::string_view name);

// An integer as HTML reads one: blanks, a sign and digits, anything after them
// ignored; nothing without a digit. Held within +-999999999999999.
std::optional<std::int64_t> AttributeInteger(std::string_view text);

}  // namespace plaindoc
