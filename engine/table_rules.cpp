// The UTF-8 mode's tables, as they are read: rows of cells whose text is kept in
// blocks until the outermost table ends and is laid out in the width left. A cell,
// a row or a caption left open ends at the next one or with its table. Tables too
// deep, and cells outside any table, are read as text set apart by blanks.
#include <algorithm>

#include "engine/converter.h"
#include "engine/display_columns.h"
#include "engine/line_cut.h"
#include "engine/table_layout.h"
#include "engine/tag_attributes.h"

namespace plaindoc {

namespace {

using Kind = Frame::Kind;

Table& CurrentTable(LayoutState& layout) {
  return layout.tables[static_cast<std::size_t>(layout.frames[layout.cell_frame - 1].table)];
}

std::int32_t Span(std::string_view RawTagText, std::string_view name) {
  const auto value = AttributeInteger(AttributeValue(RawTagText, name).value_or("1"));
  if (!value) return 1;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(*value, -1, 1 << 20));
}

}  // namespace

void Converter::TableRule(bool closing, std::string_view RawTagText) {
  (void)RawTagText;
  LayoutState& layout = layout_;
  if (InTable() && (layout.ignored_tables > 0 || layout.table_depth >= kDeepestTable)) {
    if (closing) {
      --layout.ignored_tables;
    } else {
      ++layout.ignored_tables;
    }
    return EndText();
  }
  if (closing) {
    if (InTable()) return CloseFrame(Kind::kTable);
    return EndText();
  }
  ParagraphRule();
  const auto index = static_cast<std::int32_t>(layout.tables.size());
  layout.tables.emplace_back();
  if (InTable()) AddCellBlock(CellBlock::Kind::kTable, index);
  PushFrame(Frame::Of(Kind::kTable, 0, index));
  ++layout.table_depth;
  layout.text_open = false;
}

void Converter::RowGroupRule() {
  if (!InTable() || layout_.ignored_tables > 0) return EndText();
  CloseCell();
  CurrentTable(layout_).row_open = false;
}

void Converter::RowRule(bool closing) {
  if (!InTable() || layout_.ignored_tables > 0) return EndText();
  CloseCell();
  Table& table = CurrentTable(layout_);
  if (!closing) table.rows.emplace_back();
  table.row_open = !closing;
}

// Outside a table a cell only keeps its text apart from the next.
void Converter::CellRule(bool closing, bool header, std::string_view RawTagText) {
  if (!InTable() || layout_.ignored_tables > 0) {
    state_.CurrentLine += "  ";
    return;
  }
  CloseCell();
  if (closing) return;
  Table& table = CurrentTable(layout_);
  if (!table.row_open) table.rows.emplace_back();
  table.row_open = true;
  TableCell& cell = table.rows.back().cells.emplace_back();
  cell.colspan = Span(RawTagText, "colspan");
  cell.rowspan = Span(RawTagText, "rowspan");
  cell.header = header;
  PushFrame(Frame::Of(Kind::kCell, 0, layout_.frames[layout_.cell_frame - 1].table));
  layout_.text_open = false;
  state_.LastWasSpace = true;
}

void Converter::CaptionRule(bool closing) {
  if (!InTable() || layout_.ignored_tables > 0) return EndText();
  CloseCell();
  if (closing) return;
  Frame caption = Frame::Of(Kind::kCell, 0, layout_.frames[layout_.cell_frame - 1].table);
  caption.caption = true;
  PushFrame(std::move(caption));
  state_.LastWasSpace = true;
}

// Closes the blocks inside the innermost table, its open cell among them.
void Converter::CloseCell() {
  EndText();
  while (layout_.frames.back().kind != Kind::kTable) PopFrame();
}

// Laid out in the width left now; a line is cut only when a character wider than
// its column (two columns in one) had to stand in it.
void Converter::EmitTable() {
  const auto length = static_cast<std::size_t>(host_.LineLength());
  const std::size_t width = TextWidthOf(length);
  table_lines_.clear();
  LayOutTable(layout_.tables, 0, width, table_lines_);
  layout_.tables.clear();
  for (std::string_view line : table_lines_) {
    do {
      const LineCut cut = CutLine(line, width);
      EmitLine(0, cut.line, true, length - width);
      line = cut.rest;
    } while (!line.empty());
  }
}

}  // namespace plaindoc
