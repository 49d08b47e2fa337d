#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plaindoc {

// The conversion of text to a whole number that the window's line length, the
// settings and numeric references share: leading spaces, then either an optional
// sign and decimal digits or "$" and hexadecimal digits, and nothing after. Decimal
// numbers must lie within the signed 32-bit range; hexadecimal ones must fit in 32
// bits and give that bit pattern ("$FFFFFFFF" is -1). Anything else gives nothing.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The value of a hexadecimal digit, either case; -1 for any other byte.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One or more hexadecimal digits, either case, whose value fits in 32 bits.
std::optional<std::int32_t> ParseHexDigits(std::string_view digits);

}  // namespace plaindoc
