#pragma once

// The UTF-8 mode's block layout: the open blocks that give each line its margin,
// the list markers waiting for their item's first text, and the tables being read.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/layout/table_model.h"
#include "plaindoc/limits.h"

namespace plaindoc {

// Text is never given fewer columns than this, however deep the nesting: the
// margin gives way first.
inline constexpr std::size_t kNarrowestText = 20;
// The width that unwrapped text and tables are laid out in: wider than any line.
inline constexpr std::size_t kUnwrappedWidth = std::size_t{1} << 30;
// Tables nested deeper than this are read as the text of their cell.
inline constexpr std::size_t kDeepestTable = 8;
// A cell's block is indented by at most half the cell's width, and no cell is
// wider than the longest line: its lead never needs more columns than this,
// however deep the lists and quotes around it.
inline constexpr std::size_t kDeepestCellIndent = kMaxLineLength / 2;

// One open block.
struct Frame {
  enum class Kind : std::uint8_t {
    kList,        // ul, ol: its items' markers and count
    kItem,        // li: the marker, then the hanging lines
    kTerms,       // dl
    kDefinition,  // dd
    kQuote,       // blockquote
    kTable,       // a table being read
    kCell,        // a cell (or caption) of the innermost table: a margin of its own
  };
  Kind kind = Kind::kList;
  std::uint32_t indent = 0;  // columns this block adds to the margin
  std::uint32_t margin = 0;  // the margin inside it, counted from the innermost cell
  // kItem: the marker, shown on the item's first line only.
  std::string marker;
  bool marker_shown = true;
  // kList: the next item's number and how it counts and shows.
  std::int64_t next = 1;
  std::int64_t step = 1;
  char style = '*';         // '*' bullets, or 1 a A i I
  std::uint32_t depth = 0;  // kList: lists open around and in it
  // kTable, kCell: the table in LayoutState::tables; a kCell that holds the caption.
  std::int32_t table = -1;
  bool caption = false;
  std::size_t container = 0;  // LayoutState::cell_frame when it was opened

  static Frame Of(Kind kind, std::uint32_t indent = 0, std::int32_t table = -1) {
    Frame frame;
    frame.kind = kind;
    frame.indent = indent;
    frame.table = table;
    return frame;
  }
};

struct LayoutState {
  std::vector<Frame> frames;
  std::vector<std::size_t> markers;   // frames whose marker waits for text
  Tables tables;                      // the outermost table being read and those in it
  std::size_t table_depth = 0;        // tables open
  std::size_t ignored_tables = 0;     // tables too deep, read as text
  std::size_t cell_frame = 0;         // index + 1 of the innermost kCell frame; 0 for none
  bool blank_wanted = false;          // a block ended or begins: one blank line first
  bool last_blank = true;             // the last line written is blank (or none yet)
  bool separator_last = true;         // ... and it is a blank line between blocks
  bool text_open = false;             // the last block of the current cell takes more text
  std::size_t open_text_columns = 0;  // ... and, in a pre, the display columns its text has so far
  std::int32_t pre_start = -1;        // where the pre's content begins: a line end there is markup
  std::int64_t count_budget = -1;     // bytes left to look ahead for reversed lists' items

  void Clear() {
    frames.clear();
    markers.clear();
    tables.clear();
    table_depth = ignored_tables = cell_frame = 0;
    blank_wanted = text_open = false;
    open_text_columns = 0;
    last_blank = separator_last = true;
    pre_start = -1;
    count_budget = -1;
  }
};

}  // namespace plaindoc
