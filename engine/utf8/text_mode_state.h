#pragma once

// What the UTF-8 mode carries from step to step of a file, beside the state both
// modes share (ConversionState), and the storage it keeps from file to file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/block_layout.h"
#include "engine/layout/table_layout.h"
#include "engine/utf8/document_decoding.h"

namespace plaindoc {

// No end tag of `name` stands at or after `from`.
struct EndTagMiss {
  std::string_view name;
  std::int32_t from = -1;
};

struct TextModeState {
  // The open blocks and the tables being read.
  LayoutState layout;
  // The rendered link whose label is being converted: where its end tag stands
  // (-1 for none), the target it shows and where its label begins in the data.
  std::int32_t link_label_end = -1;
  std::string link_shown;
  std::int32_t link_label_from = -1;
  // The target just written at the end of CurrentLine, until the next step tells
  // what follows it: its "[" and the end of its "]" (0 for none), and where a
  // closing emphasis mark goes, at the end of the label (kNoMark when the label's
  // text has left CurrentLine).
  static constexpr std::size_t kNoMark = static_cast<std::size_t>(-1);
  std::size_t target_start = 0;
  std::size_t target_end = 0;
  std::size_t target_mark_at = kNoMark;
  // How many lines there were when a wrap wrote the last of the text, a word
  // that ended at the line's last column: a line break right after it ends that
  // line rather than making an empty one.
  static constexpr std::size_t kNoWrap = static_cast<std::size_t>(-1);
  std::size_t lines_at_wrap = kNoWrap;
  // The open emphasis elements, innermost last: whether each one's mark was
  // written, so that its end tag does the same.
  std::vector<bool> emphasis_kept;
  // Elements shown in place of their content: the svg elements open; where the
  // page title's text ends, which is read as text up to there; the link whose
  // label was asked whether it has words besides its icons, and the answer; the
  // link whose label an icon's title gave.
  std::int32_t svg_depth = 0;
  std::int32_t title_text_end = -1;
  std::int32_t icon_link = -1;
  bool icon_link_has_words = false;
  std::int32_t titled_link = -1;
  // End tags looked for and not found from a position on: none comes later either.
  std::array<EndTagMiss, 6> end_tag_misses{};
  // Bytes left to look ahead for the end of hidden elements.
  std::int64_t hidden_budget = -1;

  // Storage, kept from file to file: the decoded text, the scratch for a line's
  // margin, and a table's lines and the storage of its layout, kept from table to
  // table with the items the tables have used since their storage was last
  // measured and the items it held then.
  DecodingBuffers decoding;
  std::string lead;
  TextLines table_lines;
  TableLayout table_layout;
  std::size_t table_items_used = 0;
  std::size_t table_items_kept = 0;

  // Ready for the next file; the storage stays.
  void Clear() {
    layout.Clear();
    link_label_end = -1;
    target_end = 0;
    lines_at_wrap = kNoWrap;
    emphasis_kept.clear();
    svg_depth = 0;
    title_text_end = icon_link = titled_link = -1;
    icon_link_has_words = false;
    end_tag_misses = {};
    hidden_budget = -1;
  }
};

}  // namespace plaindoc
