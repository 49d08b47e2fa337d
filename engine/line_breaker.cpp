// Cuts assembled text into output lines of at most LineLength bytes, or in the
// UTF-8 mode display columns of the width its blocks leave. Only the space is a break point;
// nothing is trimmed except the one space broken at.
#include <algorithm>

#include "engine/converter.h"
#include "engine/display_columns.h"
#include "engine/line_cut.h"

namespace plaindoc {

// As WriteFittedLine, in display columns: a word wider than the line is cut between
// grapheme clusters, never inside one. The line goes to the block layout, which
// gives it its margin. The line length is asked once for the line. Inline in its
// callers, all in this file: every line of the flow passes here, most of them short.
[[gnu::always_inline]] inline std::string_view Converter::WriteFlowLine(std::string_view text,
                                                                        bool complete) {
  const auto length = static_cast<std::size_t>(host_.LineLength());
  std::size_t width = TextWidthOf(length);
  if (Unwrapped()) return WriteUnwrappedLine(text, complete, length - width);
  // No character is wider than its bytes: text no longer than the width fits,
  // and needs measuring only to be centred.
  if (text.size() <= width) {
    if (!complete) return text;
    if (!centre_lines_) {
      EmitLine(0, text, false, length - width);
      return {};
    }
  }
  const ColumnFit fit = FitText(text, width, length, complete);
  if (fit.whole && !complete) return text;
  const LineCut cut = CutAtFit(text, fit);
  std::size_t columns = fit.columns;
  if (!fit.whole && cut.line.size() < fit.bytes) {  // broken at a space
    columns = centre_lines_ ? DisplayColumns(cut.line) : cut.line.size();
  }
  const std::size_t pad = centre_lines_ && columns < width ? (width - columns) / 2 : 0;
  EmitLine(pad, cut.line, false, length - width);
  return cut.rest;
}

// Unwrapped text waits for its block's end and goes out as one line, centred when
// it fits the width left.
std::string_view Converter::WriteUnwrappedLine(std::string_view text, bool complete,
                                               std::size_t margin) {
  if (!complete) return text;
  const std::size_t width = static_cast<std::size_t>(host_.LineLength()) - margin;
  const std::size_t columns = centre_lines_ ? DisplayColumns(text) : width;
  EmitLine(columns < width ? (width - columns) / 2 : 0, text, false, margin);
  return {};
}

std::string_view Converter::WriteThisLine(std::string_view text) {
  if (InTextMode()) return WriteTextLine(text);
  const std::size_t length = static_cast<std::size_t>(host_.LineLength());
  // A byte is a column.
  const bool whole = text.size() <= length;
  const std::size_t fits = whole ? text.size() : length;
  return WriteFittedLine(text, {fits, fits, whole}, length);
}

// Out of line, so that the 8-bit mode's lines do not carry the UTF-8 mode's.
[[gnu::noinline]] std::string_view Converter::WriteTextLine(std::string_view text) {
  if (InTable()) {
    AddCellText(text, state_.InPre ? CellBlock::Kind::kLine : CellBlock::Kind::kText);
    layout_.text_open = false;
    return {};
  }
  return WriteFlowLine(text, true);
}

// Only the text that fits is looked at, even if the next character is a space. A
// word wider than a line is cut where the fit ends.
std::string_view Converter::WriteFittedLine(std::string_view text, const ColumnFit& fit,
                                            std::size_t length) {
  const LineCut cut = CutAtFit(text, fit);
  std::size_t columns = fit.columns;
  if (!fit.whole && cut.line.size() < fit.bytes) columns = cut.line.size();  // broken at a space
  const std::size_t pad = centre_lines_ && columns < length ? (length - columns) / 2 : 0;
  output_lines_.AppendPadded(pad, cut.line);
  return cut.rest;
}

void Converter::FlushCurrentLine() {
  // Most calls come at a block's end with the line already written: they find
  // the line empty without paying for the writing.
  if (!state_.CurrentLine.empty()) WriteWholeCurrentLine();
  // In a table the text may have gone to its cell already: its block ends too.
  if (InTable()) layout_.text_open = false;
}

[[gnu::noinline]] void Converter::WriteWholeCurrentLine() {
  std::string_view rest = state_.CurrentLine;
  while (!rest.empty()) rest = WriteThisLine(rest);
  state_.CurrentLine.clear();
}

void Converter::WriteWholeCurrentLineInColumns() {
  if (InTable()) return WriteWholeCurrentLine();
  std::string_view rest = state_.CurrentLine;
  while (!rest.empty()) rest = WriteFlowLine(rest, true);
  state_.CurrentLine.clear();
}

std::string Converter::RepeatChar(char ch, std::int32_t count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ch);
}

void Converter::WriteCurrentLine() {
  KeepRemainder(WriteThisLine(state_.CurrentLine));
}

void Converter::KeepRemainder(std::string_view rest) {
  if (rest.size() == state_.CurrentLine.size()) return;  // nothing was written
  state_.CurrentLine.erase(0, state_.CurrentLine.size() - rest.size());
}

// The UTF-8 mode's wrap after a step in the flow of the page (a cell's text waits
// for its table), beside WriteFlowLine, which it takes inline.
void Converter::WrapCurrentLineInColumns() {
  std::string_view rest = state_.CurrentLine;
  for (;;) {
    const std::string_view more = WriteFlowLine(rest, false);
    if (more.size() == rest.size()) break;  // nothing written: the text waits for more
    rest = more;
  }
  KeepRemainder(rest);
}

}  // namespace plaindoc
