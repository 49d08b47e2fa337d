// Cuts assembled text into output lines of at most LineLength bytes, or display
// columns in the UTF-8 mode. Only the space is a break point; nothing is trimmed
// except the one space broken at.
#include <algorithm>

#include "engine/converter.h"
#include "engine/display_columns.h"

namespace plaindoc {

std::string_view Converter::WriteThisLine(std::string_view text) {
  const std::size_t length = static_cast<std::size_t>(host_.LineLength());
  if (InTextMode()) return WriteFittedLine(text, FitColumns(text, length), length);
  // A byte is a column.
  const bool whole = text.size() <= length;
  const std::size_t fits = whole ? text.size() : length;
  return WriteFittedLine(text, {fits, fits, whole}, length);
}

// Only the text that fits is looked at, even if the next character is a space. A
// word wider than a line is cut where the fit ends: in the UTF-8 mode between
// grapheme clusters, never inside one.
std::string_view Converter::WriteFittedLine(std::string_view text, const ColumnFit& fit,
                                            std::size_t length) {
  std::string_view line = text;
  std::string_view rest;
  std::size_t columns = fit.columns;
  if (!fit.whole) {
    const std::size_t space = text.substr(0, fit.bytes).rfind(' ');
    if (space != std::string_view::npos) {
      line = text.substr(0, space);
      rest = text.substr(space + 1);
      columns = InTextMode() && centre_lines_ ? DisplayColumns(line) : line.size();
    } else {
      line = text.substr(0, fit.bytes);
      rest = text.substr(fit.bytes);
    }
  }
  const std::size_t pad = centre_lines_ && columns < length ? (length - columns) / 2 : 0;
  output_lines_.AppendPadded(pad, line);
  return rest;
}

void Converter::FlushCurrentLine() {
  std::string_view rest = state_.CurrentLine;
  while (!rest.empty()) rest = WriteThisLine(rest);
  state_.CurrentLine.clear();
}

std::string Converter::RepeatChar(char ch, std::int32_t count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ch);
}

void Converter::WriteCurrentLine() {
  KeepRemainder(WriteThisLine(state_.CurrentLine));
}

void Converter::KeepRemainder(std::string_view rest) {
  state_.CurrentLine.erase(0, state_.CurrentLine.size() - rest.size());
}

}  // namespace plaindoc
