#pragma once

// What the UTF-8 mode carries from step to step of a file, beside the state both
// modes share (ConversionState), and the storage it keeps from file to file.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/block_layout.h"
#include "engine/layout/table_layout.h"
#include "engine/main_content/main_content.h"
#include "engine/utf8/document_decoding.h"
#include "engine/utf8/element_table.h"
#include "engine/utf8/target_list.h"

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

// The open elements of one kind of marks, innermost last. Nesting deeper than
// kMostOpen is only counted, its marks left out: pages nest inline elements a
// few deep, and one of unclosed tags keeps its time and memory in proportion.
class OpenMarks {
 public:
  static constexpr std::size_t kMostOpen = 256;

  // Whether a mark opened now would only be counted. Once one is, none is kept
  // until the counted ones are closed: they stay the innermost of their kinds.
  bool Full() const { return marks_.size() >= kMostOpen || counted_ > 0; }
  bool Empty() const { return marks_.empty() && counted_ == 0; }
  void Push(const OpenMark& mark) {
    ++open_[Index(mark.kind)];
    if (Full()) {
      ++beyond_[Index(mark.kind)];
      ++counted_;
    } else {
      marks_.push_back(mark);
    }
  }
  // The innermost open element of `kind`, taken off: a mark left out when it was
  // only counted; nullopt when none is open.
  std::optional<OpenMark> Pop(TextMarks kind) {
    const std::size_t k = Index(kind);
    if (open_[k] == 0) return std::nullopt;
    --open_[k];
    if (beyond_[k] > 0) {
      --beyond_[k];
      --counted_;
      OpenMark left_out;
      left_out.kind = kind;
      return left_out;
    }
    const auto mark = std::find_if(marks_.rbegin(), marks_.rend(),
                                   [kind](const OpenMark& open) { return open.kind == kind; });
    const OpenMark found = *mark;
    marks_.erase(std::next(mark).base());
    return found;
  }
  // Whether the innermost open element's mark was written.
  bool InnermostWritten() const {
    return counted_ == 0 && !marks_.empty() && !marks_.back().mark.empty();
  }
  // How many elements of `kind` are open.
  std::size_t Count(TextMarks kind) const { return open_[Index(kind)]; }
  void Clear() {
    marks_.clear();
    open_.fill(0);
    beyond_.fill(0);
    counted_ = 0;
  }

 private:
  static constexpr std::size_t kKinds = 5;
  static_assert(static_cast<std::size_t>(TextMarks::kDeleted) < kKinds);
  static std::size_t Index(TextMarks kind) { return static_cast<std::size_t>(kind); }

  std::vector<OpenMark> marks_;
  std::array<std::size_t, kKinds> open_{};    // by kind, the counted ones too
  std::array<std::size_t, kKinds> beyond_{};  // by kind, those only counted
  std::size_t counted_ = 0;                   // only counted, of every kind
};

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
  // The open emphasis elements and elements set apart by marks, innermost last,
  // with the marks their start tags wrote, so that their end tags do the same.
  OpenMarks emphasis;
  OpenMarks set_apart;
  // The lines written when the open heading or title began: while it is one line,
  // that line starts with its mark.
  std::size_t heading_lines = 0;
  // The bytes that wrapping has taken off the front of CurrentLine, so that a mark
  // in it is found again after a line of text has gone out before it.
  std::size_t line_dropped = 0;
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
  // The targets listed at the document's end, when links are shown that way.
  TargetList end_targets;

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
  // The main-content room, when the page's main content alone is written.
  MainContent main_content;

  // Ready for the next file; the storage stays.
  void Clear() {
    layout.Clear();
    link_label_end = -1;
    target_end = 0;
    lines_at_wrap = kNoWrap;
    emphasis.Clear();
    set_apart.Clear();
    line_dropped = 0;
    svg_depth = 0;
    title_text_end = icon_link = titled_link = -1;
    icon_link_has_words = false;
    end_tag_misses = {};
    hidden_budget = -1;
    end_targets.Clear();
  }
};

}  // namespace plaindoc
