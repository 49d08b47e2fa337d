#pragma once

// HTML's character references as its tokenizer reads them, written in UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace plaindoc {

// Reads the reference that `text` starts with (its first byte is "&") and appends
// what it stands for to `out`; returns the bytes it takes, or 0 when the "&"
// starts none and stays as written. Names are matched longest first, the legacy
// ones without ";" too, except inside an attribute value (`in_attribute`) before
// "=" or a letter or digit; numbers take their digits with or without ";". Values
// that are 0, surrogates or beyond U+10FFFF give U+FFFD, 0x80..0x9F Windows-1252's
// characters; other control characters but tab, LF, FF and CR give U+FFFD too.
std::size_t ReadCharacterReference(std::string_view text, bool in_attribute, std::string& out);

// `value`, an attribute's text as written, with its references decoded.
std::string DecodeAttributeValue(std::string_view value);

}  // namespace plaindoc
