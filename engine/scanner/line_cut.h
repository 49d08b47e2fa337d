#pragma once

// The one rule by which text is cut into lines: at the last space that fits, or,
// for a word wider than the line, where the fit ends. Only the space broken at
// is dropped.
#include <string_view>

#include "engine/utf8/display_columns.h"

namespace plaindoc {

struct LineCut {
  std::string_view line;
  std::string_view rest;  // a suffix of the text cut
};

inline LineCut CutAtFit(std::string_view text, const ColumnFit& fit) {
  if (fit.whole) return {text, {}};
  const std::size_t space = text.substr(0, fit.bytes).rfind(' ');
  if (space != std::string_view::npos) return {text.substr(0, space), text.substr(space + 1)};
  return {text.substr(0, fit.bytes), text.substr(fit.bytes)};
}

// CutAtFit for UTF-8 text measured in display columns. No character is wider
// than its bytes: text no longer than the width fits unmeasured.
inline LineCut CutLine(std::string_view text, std::size_t width) {
  if (text.size() <= width) return {text, {}};
  return CutAtFit(text, FitColumns(text, width));
}

}  // namespace plaindoc
