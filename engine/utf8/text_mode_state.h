#pragma once

// What the UTF-8 mode carries from step to step of a file, beside the state both
// modes share (ConversionState), and the storage it keeps from file to file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/block_layout.h"
#include "engine/layout/table_layout.h"
#include "engine/utf8/document_decoding.h"
#include "engine/utf8/element_table.h"

namespace plaindoc {

// A mark that an element's start tag wrote into the current line, which its end
// tag closes: and, when nothing but blanks came after it, takes out again.
struct OpenMark {
  std::string_view mark;    // empty when it was left out
  std::size_t end = 0;      // the current line's size just after it
  std::size_t dropped = 0;  // the bytes wrapping had taken off the line's front by then
  std::size_t lines = 0;    // the lines written by then
  TextMarks kind = TextMarks::kNone;
};

struct TextModeState {
  // The open blocks and the tables being read.
  LayoutState layout;
  // The rendered link whose label is being converted: where its end tag stands
  // (-1 for none), the target it shows and where its label begins in the data.
  std::int32_t link_label_end = -1;
  std::string link_shown;
  std::int32_t link_label_from = -1;
  // The open emphasis elements and elements set apart by marks, innermost last,
  // with the marks their start tags wrote, so that their end tags do the same.
  std::vector<OpenMark> emphasis;
  std::vector<OpenMark> set_apart;
  // The lines written when the open heading or title began: while it is one line,
  // that line starts with its mark.
  std::size_t heading_lines = 0;
  // The bytes that wrapping has taken off the front of CurrentLine, so that a mark
  // in it is found again after a line of text has gone out before it.
  std::size_t line_dropped = 0;

  // Storage, kept from file to file: the decoded text, the scratch for a line's
  // margin and for a cut preformatted line, and a table's lines and the storage
  // of its layout, kept from table to table with the items the tables have used
  // since their storage was last measured and the items it held then.
  DecodingBuffers decoding;
  std::string lead;
  std::string cut_line;
  TextLines table_lines;
  TableLayout table_layout;
  std::size_t table_items_used = 0;
  std::size_t table_items_kept = 0;

  // Ready for the next file; the storage stays.
  void Clear() {
    layout.Clear();
    link_label_end = -1;
    emphasis.clear();
    set_apart.clear();
    line_dropped = 0;
  }
};

}  // namespace plaindoc
