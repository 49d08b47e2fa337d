// The UTF-8 mode's white space from a reference or a tab: collapsed, or in a
// preformatted block kept, a tab up to the next multiple of 8 columns.
#include "engine/converter.h"
#include "engine/utf8/display_columns.h"

namespace plaindoc {

void Converter::AppendWhiteSpace(char c) {
  ConversionState& s = state_;
  if (!s.InPre) {
    if (!s.LastWasSpace) s.CurrentLine.push_back(' ');
    s.LastWasSpace = true;
  } else if (c == '\t') {
    // Counted from the start of the preformatted line, part of which may already
    // stand in its table cell.
    SettleTarget();
    std::size_t column = DisplayColumns(s.CurrentLine);
    if (InTable() && text_.layout.text_open) column += text_.layout.open_text_columns;
    s.CurrentLine.append(8 - column % 8, ' ');
  } else if (c == '\n') {
    EndPreLine();
  } else {
    s.CurrentLine.push_back(' ');
  }
}

}  // namespace plaindoc
