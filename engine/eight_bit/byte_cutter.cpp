// The 8-bit mode's line breaker: lines of at most LineLength bytes, broken at the
// last space that fits. Nothing is trimmed except the one space broken at.
#include "engine/converter.h"
#include "engine/scanner/line_cut.h"

namespace plaindoc {

// Only the text that fits is looked at, even if the next character is a space. A
// word wider than a line is cut where the fit ends. Inline in WriteByteLine, its
// one caller, which every line of the mode goes through.
[[gnu::always_inline]] inline std::string_view Converter::WriteFittedLine(std::string_view text,
                                                                          const ColumnFit& fit,
                                                                          std::size_t length) {
  const LineCut cut = CutAtFit(text, fit);
  std::size_t columns = fit.columns;
  if (!fit.whole && cut.line.size() < fit.bytes) columns = cut.line.size();  // broken at a space
  const std::size_t pad = centre_lines_ && columns < length ? (length - columns) / 2 : 0;
  output_lines_.AppendPadded(pad, cut.line);
  return cut.rest;
}

std::string_view Converter::WriteByteLine(std::string_view text) {
  const std::size_t length = static_cast<std::size_t>(host_.LineLength());
  // A byte is a column.
  const bool whole = text.size() <= length;
  const std::size_t fits = whole ? text.size() : length;
  return WriteFittedLine(text, {fits, fits, whole}, length);
}

}  // namespace plaindoc
