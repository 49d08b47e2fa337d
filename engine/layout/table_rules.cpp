// The UTF-8 mode's tables, as they are read: rows of cells whose text is kept in
// blocks until the outermost table ends and is laid out in the width left. A cell,
// a row or a caption left open ends at the next one or with its table. Tables too
// deep, and cells outside any table, are read as text set apart by blanks.
#include <algorithm>
#include <bit>

#include "engine/converter.h"
#include "engine/layout/table_layout.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_words.h"
#include "engine/scanner/line_cut.h"
#include "engine/utf8/display_columns.h"
#include "engine/utf8/tag_attributes.h"

namespace plaindoc {

namespace {

using Kind = Frame::Kind;

Table& CurrentTable(LayoutState& layout) {
  return layout.tables[static_cast<std::size_t>(layout.frames[layout.cell_frame - 1].table)];
}

// Whether the tag's text holds "span" in any letter case: without it the cell has
// neither colspan nor rowspan, and its attributes need no walk. An "s" is looked
// for eight bytes at a time, and only there the rest.
bool MayHaveSpan(std::string_view RawTagText) {
  constexpr std::string_view kSpan = "span";
  constexpr std::uint64_t kLowerCase = 0x2020202020202020;
  const auto at_s = [&](std::size_t i) {
    return i + kSpan.size() <= RawTagText.size() &&
           EqualIgnoringCase(RawTagText.substr(i, kSpan.size()), kSpan);
  };
  std::size_t at = 0;
  for (; at + kWordBytes <= RawTagText.size(); at += kWordBytes) {
    const std::uint64_t lowered = LoadWord(RawTagText.data() + at) | kLowerCase;
    for (std::uint64_t s = BytesEqual(lowered, 's'); s != 0; s &= s - 1) {
      if (at_s(at + static_cast<std::size_t>(std::countr_zero(s)) / 8)) return true;
    }
  }
  for (; at < RawTagText.size(); ++at) {
    if (at_s(at)) return true;
  }
  return false;
}

std::int32_t Span(std::string_view RawTagText, std::string_view name) {
  const auto value = AttributeInteger(AttributeValue(RawTagText, name).value_or("1"));
  if (!value) return 1;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(*value, -1, 1 << 20));
}

// Past this the storage of the tables read is freed, not kept for the next table.
constexpr std::size_t kMostKeptBytes = std::size_t{1} << 20;

// The tables, rows, cells and blocks of a table's storage and the bytes they hold.
struct Storage {
  std::size_t items = 0;
  std::size_t bytes = 0;
};

// Every one kept, those cleared too.
template <typename T, typename Each>
void Measure(const KeptVector<T>& items, Storage& s, Each each) {
  s.items += items.kept().size();
  s.bytes += items.kept().capacity() * sizeof(T);
  for (const T& item : items.kept()) each(item);
}

Storage Measure(const Tables& tables) {
  Storage s;
  const auto blocks = [&](const BlockList& list) {
    Measure(list, s, [&](const CellBlock& b) { s.bytes += b.text.capacity() + b.lead.capacity(); });
  };
  Measure(tables, s, [&](const Table& table) {
    blocks(table.caption);
    Measure(table.rows, s, [&](const TableRow& row) {
      Measure(row.cells, s, [&](const TableCell& cell) { blocks(cell.blocks); });
    });
  });
  return s;
}

}  // namespace

void Converter::TableRule(bool closing) {
  LayoutState& layout = text_.layout;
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
  ++text_.table_items_used;
  if (InTable()) AddCellBlock(CellBlock::Kind::kTable, index);
  PushFrame(Frame::Of(Kind::kTable, 0, index));
  ++layout.table_depth;
  layout.text_open = false;
}

void Converter::RowGroupRule() {
  if (!InTable() || text_.layout.ignored_tables > 0) return EndText();
  CloseCell();
  CurrentTable(text_.layout).row_open = false;
}

void Converter::RowRule(bool closing) {
  if (!InTable() || text_.layout.ignored_tables > 0) return EndText();
  CloseCell();
  Table& table = CurrentTable(text_.layout);
  if (!closing) {
    table.rows.emplace_back();
    ++text_.table_items_used;
  }
  table.row_open = !closing;
}

// Outside a table a cell only keeps its text apart from the next.
void Converter::CellRule(bool closing, bool header, std::string_view RawTagText) {
  if (!InTable() || text_.layout.ignored_tables > 0) {
    state_.CurrentLine += "  ";
    return;
  }
  CloseCell();
  if (closing) return;
  Table& table = CurrentTable(text_.layout);
  if (!table.row_open) {
    table.rows.emplace_back();
    ++text_.table_items_used;
  }
  table.row_open = true;
  TableCell& cell = table.rows.back().cells.emplace_back();
  ++text_.table_items_used;
  if (MayHaveSpan(RawTagText)) {
    cell.colspan = Span(RawTagText, "colspan");
    cell.rowspan = Span(RawTagText, "rowspan");
  }
  cell.header = header;
  PushFrame(Frame::Of(Kind::kCell, 0, text_.layout.frames[text_.layout.cell_frame - 1].table));
  text_.layout.text_open = false;
  state_.LastWasSpace = true;
}

void Converter::CaptionRule(bool closing) {
  if (!InTable() || text_.layout.ignored_tables > 0) return EndText();
  CloseCell();
  if (closing) return;
  Frame caption = Frame::Of(Kind::kCell, 0, text_.layout.frames[text_.layout.cell_frame - 1].table);
  caption.caption = true;
  PushFrame(std::move(caption));
  state_.LastWasSpace = true;
}

// Closes the blocks inside the innermost table, its open cell among them.
void Converter::CloseCell() {
  EndText();
  while (text_.layout.frames.back().kind != Kind::kTable) PopFrame();
}

// Laid out in the width left now; a line is cut only when a character wider than
// its column (two columns in one) had to stand in it.
void Converter::EmitTable() {
  const auto length = static_cast<std::size_t>(host_.LineLength());
  const std::size_t margin = length - TextWidthOf(length);
  const std::size_t width = options_.text.wrap ? length - margin : kUnwrappedWidth;
  text_.table_lines.clear();
  text_.table_layout.LayOut(text_.layout.tables, width, text_.table_lines);
  const bool measured = KeepTables();
  for (std::size_t i = 0; i < text_.table_lines.size(); ++i) {
    std::string_view line = text_.table_lines[i];
    do {
      const LineCut cut = CutLine(line, width);
      EmitLine(0, cut.line, true, margin);
      line = cut.rest;
    } while (!line.empty());
  }
  // The layout's storage grows with the tables' cells and lines: it is measured
  // when theirs is, and its lines after every table.
  const std::size_t lines_bytes = text_.table_lines.KeptBytes();
  if (lines_bytes > kMostKeptBytes ||
      (measured && lines_bytes + text_.table_layout.KeptBytes() > kMostKeptBytes)) {
    text_.table_lines = TextLines{};
    text_.table_layout.Release();
  }
}

// The storage is kept for the next table unless it grew too large. Measuring all
// of it is done only once the tables have used as many items as it held (counted
// as they are made), so that it costs no more than reading them did; whether it
// was measured now.
bool Converter::KeepTables() {
  text_.layout.tables.clear();
  if (text_.table_items_used < text_.table_items_kept) return false;
  text_.table_items_used = 0;
  const Storage kept = Measure(text_.layout.tables);
  text_.table_items_kept = kept.items;
  if (kept.bytes > kMostKeptBytes) {
    text_.layout.tables = Tables{};
    text_.table_items_kept = 0;
  }
  return true;
}

}  // namespace plaindoc
