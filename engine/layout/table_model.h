#pragma once

// What the UTF-8 mode keeps of a table until its end: rows of cells, each cell a
// list of blocks of text. Tables inside cells are kept beside it and named by index.
// The storage outlives each table: the next table reuses its rows, cells, blocks
// and their strings instead of allocating them again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plaindoc {

// A vector whose elements are kept when it is cleared, with what they hold; the
// next emplace_back resets one (T::Reset) rather than making it.
template <typename T>
class KeptVector {
 public:
  T& emplace_back() {
    if (used_ == items_.size()) {
      items_.emplace_back();
    } else {
      items_[used_].Reset();
    }
    return items_[used_++];
  }
  void clear() { used_ = 0; }
  std::size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& back() { return items_[used_ - 1]; }
  const T& back() const { return items_[used_ - 1]; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + used_; }
  // Every element made so far, those cleared too.
  const std::vector<T>& kept() const { return items_; }

 private:
  std::vector<T> items_;
  std::size_t used_ = 0;
};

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
  // The first line's start (list markers and the blanks between them, up to the
  // text) and how far every line is indented: lists and quotes inside the cell.
  std::string lead;
  std::uint32_t indent = 0;
  std::int32_t table = -1;  // for kTable, in the tables of the outermost table

  void Reset() {
    kind = Kind::kText;
    text.clear();
    lead.clear();
    indent = 0;
    table = -1;
  }
};

using BlockList = KeptVector<CellBlock>;

struct TableCell {
  BlockList blocks;
  std::int32_t colspan = 1;
  std::int32_t rowspan = 1;  // 0: to the last row
  bool header = false;

  void Reset() {
    blocks.clear();
    colspan = rowspan = 1;
    header = false;
  }
};

struct TableRow {
  KeptVector<TableCell> cells;

  void Reset() { cells.clear(); }
};

struct Table {
  BlockList caption;  // a caption, and text outside any cell
  KeptVector<TableRow> rows;
  bool row_open = false;  // the last row takes the next cell

  void Reset() {
    caption.clear();
    rows.clear();
    row_open = false;
  }
};

using Tables = KeptVector<Table>;

}  // namespace plaindoc
