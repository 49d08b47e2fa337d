/*
 * Turns text into a 32-bit number: after leading spaces, "$" selects hexadecimal, anything else
 * decimal, and both sum in 64 bits.
 */
#include "engine/integer_text.h"

namespace plaindoc {

std::optional<std::int32_t> ParseHexDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checked at each digit, so the next multiplication by 16 cannot overflow 64 bits, however
    // many digits follow.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

namespace {

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The negative side reaches one further: "-2147483648" passes, "2147483648" gives nothing.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // A sign cannot precede "$": "-$10" goes to ParseDecimal, which stops at the "$".
  if (!text.empty() && text.front() == '$') return ParseHexDigits(text.substr(1));
  return ParseDecimal(text);
}

}  // namespace plaindoc
