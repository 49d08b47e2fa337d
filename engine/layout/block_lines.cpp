// Where the UTF-8 mode's lines go: into the flow of the page, each with the margin
// of its open blocks, list markers on an item's first line and one blank line
// between blocks; or, inside a table, into the blocks of the current cell, laid
// out when the table ends.
#include <algorithm>
#include <cstring>

#include "engine/converter.h"
#include "engine/layout/trimmed.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/line_cut.h"
#include "engine/utf8/closing_punctuation.h"
#include "engine/utf8/display_columns.h"

namespace plaindoc {

// A word wider than the width left takes as much of the margin as it needs
// rather than be cut, as long as it fits the line; of a link's target, what a
// line must hold whole (the punctuation after it may go on the next). A word
// that may go on past the end of an incomplete text is waited for: the whole
// fit says so.
ColumnFit Converter::FitText(std::string_view text, std::size_t& width, std::size_t length,
                             bool complete) {
  const ColumnFit fit = FitColumns(text, width);
  if (fit.whole || width >= length ||
      text.substr(0, fit.bytes).find(' ') != std::string_view::npos) {
    return fit;
  }
  const std::size_t end = text.find(' ');
  const std::string_view first = text.substr(0, end);
  std::size_t word = DisplayColumns(first);
  if (word > length) word = DisplayColumns(WholePartOf(first));
  if (word > length) return fit;  // cut anyway: the margin stays
  if (end == std::string_view::npos && !complete) return {text.size(), word, true};
  width = word;
  return FitColumns(text, width);
}

// Blank lines: one between blocks, never two, none first; a preformatted block
// keeps its own, except right after the blank line that sets it apart.
void Converter::EmitLine(std::size_t pad, std::string_view line, bool as_is, std::size_t margin) {
  LayoutState& layout = text_.layout;
  const bool kept = as_is || state_.InPre;  // a line of a table or a preformatted block
  if (!kept) line = Trimmed(line);
  if (as_is) line = line.substr(0, line.find_last_not_of(' ') + 1);
  if (line.empty() && !kept) return WantBlank();
  if (layout.blank_wanted) {
    if (!layout.last_blank) output_lines_.Append({});
    layout.last_blank = layout.separator_last = true;
    layout.blank_wanted = false;
  }
  if (line.empty()) {
    if (!layout.separator_last) output_lines_.Append({});
    layout.last_blank = true;
    return;
  }
  layout.last_blank = layout.separator_last = false;
  if (layout.markers.empty()) return output_lines_.AppendPadded(margin + pad, line);
  BuildLead(text_.lead, margin);
  text_.lead.append(pad, ' ');
  text_.lead += line;
  output_lines_.Append(text_.lead);
}

// The last `columns` columns of the margin: earlier ones give way when nesting is
// deep. Each waiting marker ends one blank before its item's text.
void Converter::BuildLead(std::string& lead, std::size_t columns) {
  LayoutState& layout = text_.layout;
  const std::size_t margin =
      layout.frames.size() > layout.cell_frame ? layout.frames.back().margin : 0;
  const std::size_t first = margin - std::min(columns, margin);  // the first column shown
  lead.assign(margin - first, ' ');
  while (!layout.markers.empty() && layout.markers.back() >= layout.cell_frame) {
    Frame& item = layout.frames[layout.markers.back()];
    layout.markers.pop_back();
    item.marker_shown = true;
    const std::size_t end = item.margin - 1;
    const std::size_t start = end >= item.marker.size() ? end - item.marker.size() : 0;
    for (std::size_t c = std::max(start, first); c < end && c < margin; ++c) {
      lead[c - first] = item.marker[c - start];
    }
  }
}

// A line end inside a preformatted block: the line is written as it stands, an
// empty one too, except the line end that opens the block. CR LF is one.
Pos Converter::PreLineEnd(Pos p) {
  if (p != text_.layout.pre_start) EndPreLine();
  text_.layout.pre_start = -1;
  if (data_[p] == kCR && p + 1 < size_ && data_[p + 1] == kLF) return p + 1;
  return p;
}

void Converter::EndPreLine() {
  if (InTable()) {
    SettleTarget();
    // The whole line is in its cell's block by now, however it arrived.
    AddCellText(state_.CurrentLine, CellBlock::Kind::kLine);
    if (!text_.layout.text_open) AddCellBlock(CellBlock::Kind::kLine);
    text_.layout.text_open = false;
    state_.CurrentLine.clear();
    return;
  }
  if (state_.CurrentLine.empty()) {
    EmitLine(0, {});
  } else {
    WriteWholeCurrentLineInColumns();
  }
}

BlockList& Converter::CellBlocks() {
  const Frame& frame = text_.layout.frames[text_.layout.cell_frame - 1];
  Table& table = text_.layout.tables[static_cast<std::size_t>(frame.table)];
  if (frame.kind == Frame::Kind::kTable || frame.caption) return table.caption;
  return table.rows.back().cells.back().blocks;
}

// A new block takes the margin of the blocks open inside the cell, and the markers
// that wait for text.
void Converter::AddCellBlock(CellBlock::Kind kind, std::int32_t table) {
  const std::size_t margin =
      text_.layout.frames.size() > text_.layout.cell_frame ? text_.layout.frames.back().margin : 0;
  // Made in place: a block is two strings.
  CellBlock& block = CellBlocks().emplace_back();
  ++text_.table_items_used;
  block.kind = kind;
  block.table = table;
  block.indent = static_cast<std::uint32_t>(margin);
  const std::vector<std::size_t>& markers = text_.layout.markers;
  if (margin > 0 || (!markers.empty() && markers.back() >= text_.layout.cell_frame)) {
    BuildLead(block.lead, std::min(margin, kDeepestCellIndent));
    // Only its markers are kept: the layout sets the lead in by the block's indent.
    block.lead.erase(0, block.lead.find_first_not_of(' '));
  }
  text_.layout.text_open = kind == CellBlock::Kind::kText || kind == CellBlock::Kind::kLine;
  text_.layout.open_text_columns = 0;
}

void Converter::AddCellText(std::string_view text, CellBlock::Kind kind) {
  if (!text_.layout.text_open) {
    if (kind == CellBlock::Kind::kText)
      text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.empty()) return;
    AddCellBlock(kind);
  }
  CellBlocks().back().text += text;
  // Kept as a preformatted line grows, so that a tab in it is placed without
  // measuring the whole line again; only such a line asks for it.
  if (kind == CellBlock::Kind::kLine) text_.layout.open_text_columns += DisplayColumns(text);
}

// The text written last: CurrentLine, or when that is empty inside a table, the
// cell's open text, where CurrentLine's text may already have gone.
const std::string& Converter::TextSoFar() {
  if (state_.CurrentLine.empty() && InTable() && text_.layout.text_open) {
    return CellBlocks().back().text;
  }
  return state_.CurrentLine;
}

void Converter::MoveTextToCell() {
  SettleTarget();
  AddCellText(state_.CurrentLine, state_.InPre ? CellBlock::Kind::kLine : CellBlock::Kind::kText);
  state_.CurrentLine.clear();
}

}  // namespace plaindoc
