#pragma once

// The one rule by which text is cut into lines: at the last space that fits, or,
// for a word wider than the line, where the fit ends. Only the space broken at
// is dropped. Each mode measures the fit its own way: in bytes or display columns.
#include <cstddef>
#include <string_view>

namespace plaindoc {

// How much of a text fits a line.
struct ColumnFit {
  std::size_t bytes = 0;    // the longest start of the text that fits, ending between clusters
  std::size_t columns = 0;  // its width
  bool whole = false;       // the whole text fits
};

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

}  // namespace plaindoc
