#pragma once

// What the layout of a table's columns and the reading of a table too wide as
// records share: where each cell stands, the storage of each depth of nesting,
// and the steps both take.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/table_layout.h"
#include "engine/layout/table_model.h"

namespace plaindoc {

namespace tables {

// More columns than this can never stand side by side in a line of 250.
inline constexpr std::size_t kMostColumns = 128;
// A table whose cells are not measured yet.
inline constexpr std::size_t kUnmeasured = static_cast<std::size_t>(-1);

// Where a cell stands in the table's grid.
struct Placed {
  const TableCell* cell;
  std::size_t row;
  std::size_t column;
  std::size_t span;
  std::size_t rows;  // rows spanned, at least 1
};

struct Grid {
  std::vector<Placed> cells;  // in row order
  std::size_t columns = 0;
  bool too_wide = false;  // more columns than can stand side by side
};

struct ColumnPlan {
  std::vector<Extent> extents;  // per column
  std::size_t content = 0;      // columns with any content
  Extent whole;                 // side by side, gaps included
};

// A cell's lines: `count` lines from `first` in its table's cell lines, their
// widths from `widths` in its line widths; the lines of an ASCII cell are as wide
// as they are long, and have none.
struct CellSpan {
  std::size_t first = 0;
  std::size_t count = 0;
  std::size_t widths = kUnmeasured;
};

}  // namespace tables

// The storage of one table's layout, kept for the next table as deep.
struct TableLayout::Level {
  tables::Grid grid;
  std::vector<std::size_t> covered;  // per column: the first row not taken from above
  std::vector<Extent> cell_extents;
  tables::ColumnPlan plan;
  std::vector<std::size_t> widths;
  std::vector<bool> settled;
  std::vector<std::size_t> left, height, top, active;
  std::vector<tables::CellSpan> laid;
  TextLines cell_lines;                  // the lines of every cell, in grid order
  std::vector<std::size_t> line_widths;  // ... and their widths
  TextLines raw;                         // one cell's lines, being laid out
  TextLines out;                         // the table's lines, when it is inside a cell
  std::vector<std::size_t> namers;       // records: per column, the header's cell in grid
  std::string field_name;                // records: a field's name
};

namespace tables {

using Level = TableLayout::Level;

// One table's layout: its tables, the storage of each depth of nesting, and what
// measuring found: each table's cells are measured once, however deep it lies and
// however often it is laid out.
struct Layout {
  const Tables& tables;
  std::vector<std::unique_ptr<Level>>& levels;
  std::vector<std::size_t>& first_cell;  // per table: its cells' place in cell_extents
  std::vector<Extent>& cell_extents;     // the cells of each table measured, in grid order

  std::vector<std::unique_ptr<Level>>& row_levels;  // a row of records laid out side by side

  Level& At(std::size_t depth) {
    while (levels.size() <= depth) levels.push_back(std::make_unique<Level>());
    return *levels[depth];
  }
  Level& RowAt(std::size_t depth) {
    while (row_levels.size() <= depth) row_levels.push_back(std::make_unique<Level>());
    return *row_levels[depth];
  }
};

// The columns of level.grid in level.plan, from the extents of its cells.
void PlanFromCells(Level& level);
// The width of each column within `width` in level.widths; empty when they cannot
// stand side by side.
void ShareWidth(Level& level, std::size_t width);
// `rows` of level.grid side by side in level.widths; `header_row`: the first is
// ruled off.
void LayOutColumns(Layout& l, std::size_t depth, Level& level, std::size_t rows, bool header_row,
                   TextLines& lines);
// Appends the lines of `blocks` laid out within `width` columns; tables in them
// are a level deeper than `depth`.
void LayOutBlocks(Layout& l, std::size_t depth, const BlockList& blocks, std::size_t width,
                  TextLines& lines);
// Appends `text` cut into lines of `width` columns, set `indent` columns in, the
// first starting with `lead`.
void AppendCut(std::string_view text, std::size_t width, std::size_t indent, std::string_view lead,
               TextLines& lines);
bool HasHeaderRow(const Table& table);
// The lines of table `index`, whose grid and cell extents are in `level`, too
// wide for its columns.
void LayOutRecords(Layout& l, std::size_t depth, std::size_t index, Level& level, std::size_t width,
                   TextLines& lines);

}  // namespace tables

}  // namespace plaindoc
