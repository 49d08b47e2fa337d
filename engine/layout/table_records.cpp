// Tables too wide for their columns, read row by row: a row whose longest words
// fit stands side by side, any other row is a record of one field a line, named
// by the header row when the table has one.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/layout/table_steps.h"
#include "engine/layout/trimmed.h"
#include "engine/utf8/display_columns.h"

namespace plaindoc::tables {

// A header row is ruled off, and names the fields of records, when every cell of
// the first row is a header and there are several (a single one is a title).
bool HasHeaderRow(const Table& table) {
  if (table.rows.size() < 2 || table.rows[0].cells.size() < 2) return false;
  return std::all_of(table.rows[0].cells.begin(), table.rows[0].cells.end(),
                     [](const TableCell& cell) { return cell.header; });
}

namespace {

// A record's lines are indented this much under a field's name of its own line.
constexpr std::size_t kFieldIndent = 2;

// The text of a header cell as one line: its blocks of text, a blank between.
void AppendFieldName(const TableCell& cell, std::string& name) {
  for (const CellBlock& b : cell.blocks) {
    if (b.kind != CellBlock::Kind::kText && b.kind != CellBlock::Kind::kLine) continue;
    const std::string_view text = Trimmed(b.text);
    if (text.empty()) continue;
    if (!name.empty()) name += ' ';
    name += text;
  }
}

// The cells of grid row `row`, from grid.cells[from], with any content, side by
// side in level.widths when their longest words fit `width`; level.grid and its
// extents set for them.
bool RowFits(const Level& table, std::size_t from, std::size_t width, Level& level) {
  level.grid.cells.clear();
  level.grid.too_wide = false;
  level.cell_extents.clear();
  std::size_t least = 0;
  for (std::size_t i = from; i < table.grid.cells.size(); ++i) {
    const Placed& p = table.grid.cells[i];
    if (p.row != table.grid.cells[from].row) break;
    const Extent& e = table.cell_extents[i];
    if (e.max == 0) continue;
    least += e.min + (level.grid.cells.empty() ? 0 : kColumnGap);
    if (least > width) return false;
    level.grid.cells.push_back({p.cell, 0, level.grid.cells.size(), 1, 1});
    level.cell_extents.push_back(e);
  }
  level.grid.columns = level.grid.cells.size();
  PlanFromCells(level);
  level.widths.clear();
  ShareWidth(level, width);
  return !level.widths.empty();
}

// One field of a record: "name: text" on one line when a name's text is one
// block that fits beside it, else the name on a line of its own and the cell's
// lines under it, indented. Without a name, the cell's lines as they are.
void AppendField(Layout& l, std::size_t depth, Level& level, const Placed& p,
                 const Extent& measured, std::string& name, std::size_t width, TextLines& lines) {
  const BlockList& blocks = p.cell->blocks;
  if (name.empty()) {
    const std::size_t first = lines.size();
    LayOutBlocks(l, depth, blocks, width, lines);
    lines.TrimLineEnds(first);
    return;
  }
  const std::size_t name_columns = DisplayColumns(name) + 1;  // and its colon
  if (blocks.size() == 1 && blocks[0].kind == CellBlock::Kind::kText && blocks[0].indent == 0 &&
      name_columns + 1 + measured.max <= width) {
    lines.text() += name;
    lines.text() += ": ";
    lines.text() += Trimmed(blocks[0].text);
    lines.EndLine();
    return;
  }
  name += ':';
  AppendCut(name, width, 0, {}, lines);
  const std::size_t indent = width > 2 * kFieldIndent ? kFieldIndent : 0;
  TextLines& raw = level.raw;
  raw.clear();
  LayOutBlocks(l, depth, blocks, width - indent, raw);
  raw.TrimLineEnds(0);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (!raw[i].empty()) lines.text().append(indent, ' ');
    lines.text() += raw[i];
    lines.EndLine();
  }
}

}  // namespace

// A table too wide for its columns, read row by row: a row whose longest words fit
// stands side by side (a bar of links stays one line), any other row is a record,
// each cell a field of its own named by its column's header. A blank line sets
// each row apart. With a header row every row is a record: the names tell its
// fields apart.
void LayOutRecords(Layout& l, std::size_t depth, std::size_t index, Level& level, std::size_t width,
                   TextLines& lines) {
  const Table& table = l.tables[index];
  const Grid& grid = level.grid;
  // Headers name fields when their text says all they hold, one to a column.
  bool named = HasHeaderRow(table) && !grid.too_wide;
  for (std::size_t k = 0; named && k < grid.cells.size() && grid.cells[k].row == 0; ++k) {
    for (const CellBlock& b : grid.cells[k].cell->blocks) {
      named = named && (b.kind == CellBlock::Kind::kText || b.kind == CellBlock::Kind::kLine);
    }
  }
  std::vector<std::size_t>& namers = level.namers;
  // A table with too many columns has its cells past the last at the last.
  namers.assign(std::max(grid.columns, kMostColumns) + 1, grid.cells.size());
  std::size_t i = 0;
  for (; named && i < grid.cells.size() && grid.cells[i].row == 0; ++i)
    namers[grid.cells[i].column] = i;
  // A header that names no field (its column empty below it) would be lost: the
  // header row is then read as a row of its own too, before the records.
  const std::size_t header_cells = i;
  for (std::size_t k = header_cells; named && k < grid.cells.size(); ++k) {
    if (level.cell_extents[k].max > 0) namers[grid.cells[k].column] = grid.cells.size();
  }
  for (std::size_t k = 0; k < header_cells; ++k) {
    if (level.cell_extents[k].max > 0 && namers[grid.cells[k].column] == k) i = 0;
  }
  for (std::size_t k = 0; k < header_cells; ++k) namers[grid.cells[k].column] = k;
  std::string& name = level.field_name;
  bool any = false;
  while (i < grid.cells.size()) {
    const std::size_t row = grid.cells[i].row;
    const std::size_t start = lines.size();
    if (any) lines.EndLine();
    Level& side = l.RowAt(depth);
    const bool names = named && row > 0;
    if (!names && RowFits(level, i, width, side)) {
      LayOutColumns(l, depth, side, 1, false, lines);
    } else {
      std::size_t last_field = 0;  // the lines of the last field
      for (std::size_t k = i; k < grid.cells.size() && grid.cells[k].row == row; ++k) {
        const Placed& p = grid.cells[k];
        if (level.cell_extents[k].max == 0) continue;
        name.clear();
        if (names && namers[p.column] < grid.cells.size())
          AppendFieldName(*grid.cells[namers[p.column]].cell, name);
        const std::size_t field = lines.size();
        AppendField(l, depth, level, p, level.cell_extents[k], name, width, lines);
        // Unnamed fields of several lines are blocks of their own, set apart.
        const std::size_t made = lines.size() - field;
        if (name.empty() && last_field > 0 && made > 0 && (last_field > 1 || made > 1)) {
          lines.InsertEmptyLine(field);
        }
        if (made > 0) last_field = made;
      }
    }
    if (lines.size() == start + (any ? 1 : 0)) {  // a row of nothing leaves no blank
      lines.DropLinesFrom(start);
    } else {
      any = true;
    }
    while (i < grid.cells.size() && grid.cells[i].row == row) ++i;
  }
}

}  // namespace plaindoc::tables
