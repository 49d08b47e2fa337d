// Writes CurrentLine as lines, by the line breaker of the mode (WriteThisLine):
// bytes in the 8-bit mode, display columns in the UTF-8 mode.
#include <algorithm>

#include "engine/converter.h"

namespace plaindoc {

void Converter::FlushCurrentLine() {
  // Most calls come at a block's end with the line already written: they find
  // the line empty without paying for the writing.
  if (!state_.CurrentLine.empty()) WriteWholeCurrentLine();
  // In a table the text may have gone to its cell already: its block ends too.
  if (InTable()) text_.layout.text_open = false;
}

[[gnu::noinline]] void Converter::WriteWholeCurrentLine() {
  SettleTarget();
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
  if (rest.size() == state_.CurrentLine.size()) return;  // nothing was written
  state_.CurrentLine.erase(0, state_.CurrentLine.size() - rest.size());
}

}  // namespace plaindoc
