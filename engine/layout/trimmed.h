#pragma once

#include <string_view>

namespace plaindoc {

// `text` without the spaces at either end: in a laid-out line or a cell's block
// they take no room.
inline std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

}  // namespace plaindoc
