#pragma once

// What the UTF-8 mode keeps of a table until its end: rows of cells, each cell a
// list of blocks of text. Tables inside cells are kept beside it and named by index.
#include <cstdint>
#include <string>
#include <vector>

namespace plaindoc {

// One block of a cell's content.
struct CellBlock {
  enum class Kind : std::uint8_t {
    kText,   // words wrapped to the cell's width
    kLine,   // a preformatted line, kept as it is unless wider than the cell
    kTable,  // a table laid out inside the cell
    kRule,   // a horizontal rule as wide as the cell
  };
  Kind kind = Kind::kText;
  std::string text;
  // The first line's start (a list marker, spaces) and how far every line is
  // indented: lists and quotes inside the cell.
  std::string lead;
  std::uint32_t indent = 0;
  std::int32_t table = -1;  // for kTable, in the tables of the outermost table
};

struct TableCell {
  std::vector<CellBlock> blocks;
  std::int32_t colspan = 1;
  std::int32_t rowspan = 1;  // 0: to the last row
  bool header = false;
};

struct TableRow {
  std::vector<TableCell> cells;
};

struct Table {
  std::vector<CellBlock> caption;  // a caption, and text outside any cell
  std::vector<TableRow> rows;
  bool row_open = false;  // the last row takes the next cell
};

}  // namespace plaindoc
