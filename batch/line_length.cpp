#include "batch/line_length.h"

#include <charconv>
#include <limits>

namespace plaindoc {

std::optional<int> LineLengthArgument(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  long long value = std::numeric_limits<long long>::max();  // kept when there are too many digits
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (negative) return kMinLineLength;
  return static_cast<int>(std::clamp<long long>(value, kMinLineLength, kMaxLineLength));
}

std::string NotALineLength(std::string_view text) {
  // Appended in turn: gcc 12 misreads "'" + std::string(...) as overlapping copies.
  std::string message = "'";
  message.append(text);
  message.append("' is not a number");
  return message;
}

}  // namespace plaindoc
