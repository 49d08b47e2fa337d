#pragma once

// How wide UTF-8 text is on a terminal, in display columns: a character of East
// Asian width W or F takes two, a combining mark none, every other one. Lines are
// only ever cut between grapheme clusters, so widths are summed cluster by cluster.
#include <cstddef>
#include <string_view>

#include "engine/scanner/line_cut.h"

namespace plaindoc {

// Ends a preformatted line cut at the width: the line goes on at the start of the
// next. One column wide on every terminal, and rare in code.
inline constexpr std::string_view kContinuationMark = "\u21A9";  // ↩

// How much of `text` (valid UTF-8) fits in `limit` columns. When not even its first
// cluster fits, the start of that cluster that does (at least one code point).
ColumnFit FitColumns(std::string_view text, std::size_t limit);

// The width of `text` (valid UTF-8).
std::size_t DisplayColumns(std::string_view text);

// How many bytes at the start of `text` are ASCII: text that is ASCII throughout
// is as wide as it is long.
std::size_t AsciiPrefix(std::string_view text);

// CutAtFit for text of the UTF-8 mode: a run without a space that is wider than
// the line (Chinese, Japanese) is cut after its last closing or pausing
// punctuation ("。", "，", "」", ...) in the second half of the fit, where a reader
// pauses, rather than inside a phrase.
LineCut CutTextAtFit(std::string_view text, const ColumnFit& fit);

// CutTextAtFit for UTF-8 text measured in display columns. No character is wider
// than its bytes: text no longer than the width fits unmeasured.
inline LineCut CutLine(std::string_view text, std::size_t width) {
  if (text.size() <= width) return {text, {}};
  return CutTextAtFit(text, FitColumns(text, width));
}

}  // namespace plaindoc
