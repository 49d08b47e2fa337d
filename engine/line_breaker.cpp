// Cuts assembled text into output lines of at most LineLength bytes, or display
// columns in the UTF-8 mode. Only the space is a break point; nothing is trimmed
// except the one space broken at.
#include <algorithm>

#include "engine/converter.h"
#include "engine/display_columns.h"

namespace plaindoc {

std::string_view Converter::WriteThisLine(std::string_view text) {
  if (InTextMode()) return WriteThisLineInColumns(text);
  const std::size_t length = static_cast<std::size_t>(host_.LineLength());
  std::string_view line = text;
  std::string_view rest;
  if (text.size() > length) {
    // Only positions up to the line length are looked at, even if the next holds a space.
    const std::size_t space = text.substr(0, length).rfind(' ');
    if (space != std::string_view::npos) {
      line = text.substr(0, space);
      rest = text.substr(space + 1);
    } else {
      line = text.substr(0, length);
      rest = text.substr(length);
    }
  }
  const std::size_t pad = centre_lines_ ? (length - line.size()) / 2 : 0;
  output_lines_.AppendPadded(pad, line);
  return rest;
}

std::string_view Converter::WriteThisLineInColumns(std::string_view text) {
  const std::size_t length = static_cast<std::size_t>(host_.LineLength());
  return WriteFittedLine(text, FitColumns(text, length), length);
}

// A word wider than a line is cut between grapheme clusters, never inside one.
std::string_view Converter::WriteFittedLine(std::string_view text, const ColumnFit& fit,
                                            std::size_t length) {
  std::string_view line = text;
  std::string_view rest;
  std::size_t columns = fit.columns;
  if (!fit.whole) {
    // Only the text that fits is looked at, even if the next character is a space.
    const std::size_t space = text.substr(0, fit.bytes).rfind(' ');
    if (space != std::string_view::npos) {
      line = text.substr(0, space);
      rest = text.substr(space + 1);
      if (centre_lines_) columns = DisplayColumns(line);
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
