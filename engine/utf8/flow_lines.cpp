// The UTF-8 mode's line breaker: lines in display columns of the width its blocks
// leave, cut between grapheme clusters; a cell's lines go to its table. Only the
// space is a break point; nothing is trimmed except the one space broken at. A
// preformatted line is cut where the width ends instead, and the cut is marked.
#include "engine/converter.h"
#include "engine/scanner/line_cut.h"
#include "engine/utf8/display_columns.h"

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
  // and needs measuring only to be centred; so does text whose bytes tell it
  // cannot be wider.
  if (SurelyFits(text, width)) {
    if (!complete) return text;
    if (!centre_lines_) {
      EmitLine(0, text, false, length - width);
      return {};
    }
  }
  if (state_.InPre && !FitColumns(text, width).whole) return CutPreLine(text, width, length);
  const ColumnFit fit = FitText(text, width, length, complete);
  if (fit.whole && !complete) return text;
  LineCut cut = CutTextAtFit(text, fit);
  std::size_t columns = fit.columns;
  if (!fit.whole && cut.line.size() < fit.bytes) {  // broken at a space
    columns = centre_lines_ ? DisplayColumns(cut.line) : cut.line.size();
  } else if (!fit.whole && cut.rest.starts_with(' ')) {
    // A word that ends at the line's last column is broken at the space after it,
    // which would otherwise stand alone as the next line.
    cut.rest.remove_prefix(1);
  }
  const std::size_t pad = centre_lines_ && columns < width ? (width - columns) / 2 : 0;
  EmitLine(pad, cut.line, false, length - width);
  if (cut.rest.empty() && !complete) text_.lines_at_wrap = output_lines_.size();
  return cut.rest;
}

// Code keeps every character: its line is cut in the last column but one, which the
// continuation mark takes, and goes on at the start of the next line.
[[gnu::noinline]] std::string_view Converter::CutPreLine(std::string_view text, std::size_t width,
                                                         std::size_t length) {
  const ColumnFit fit = FitColumns(text, width - DisplayColumns(kContinuationMark));
  std::string& line = text_.cut_line;
  line.assign(text.substr(0, fit.bytes));
  line += kContinuationMark;
  EmitLine(0, line, false, length - width);
  return text.substr(fit.bytes);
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

// Out of line, so that the 8-bit mode's lines do not carry the UTF-8 mode's.
[[gnu::noinline]] std::string_view Converter::WriteTextLine(std::string_view text) {
  if (InTable()) {
    AddCellText(text, state_.InPre ? CellBlock::Kind::kLine : CellBlock::Kind::kText);
    text_.layout.text_open = false;
    return {};
  }
  return WriteFlowLine(text, true);
}

void Converter::WriteWholeCurrentLineInColumns() {
  SettleTarget();
  if (InTable()) {
    // The cell's text is cut into lines when its table is laid out: it goes to its
    // block whole.
    if (!state_.CurrentLine.empty()) WriteTextLine(state_.CurrentLine);
    state_.CurrentLine.clear();
    return;
  }
  std::string_view rest = state_.CurrentLine;
  while (!rest.empty()) rest = WriteFlowLine(rest, true);
  state_.CurrentLine.clear();
}

// The UTF-8 mode's wrap after a step in the flow of the page (a cell's text waits
// for its table), beside WriteFlowLine, which it takes inline. A target with
// nothing after it yet waits: what follows may lean on it.
void Converter::WrapCurrentLineInColumns() {
  if (TargetWaits()) return;
  std::string_view rest = state_.CurrentLine;
  for (;;) {
    const std::string_view more = WriteFlowLine(rest, false);
    if (more.size() == rest.size()) break;  // nothing written: the text waits for more
    rest = more;
  }
  text_.line_dropped += state_.CurrentLine.size() - rest.size();
  KeepRemainder(rest);
}

}  // namespace plaindoc
