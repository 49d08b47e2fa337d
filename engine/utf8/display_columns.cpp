#include "engine/utf8/display_columns.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/scanner/byte_words.h"

namespace plaindoc {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The first byte of text[0..end) that is not ASCII, looked for four words at a
// time; `end` when there is none.
[[gnu::always_inline]] inline std::size_t AsciiEnd(std::string_view text, std::size_t end) {
  const char* const data = text.data();
  std::size_t i = 0;
  while (i + 4 * kWordBytes <= end &&
         ((LoadWord(data + i) | LoadWord(data + i + kWordBytes) |
           LoadWord(data + i + 2 * kWordBytes) | LoadWord(data + i + 3 * kWordBytes)) &
          kHighBits) == 0) {
    i += 4 * kWordBytes;
  }
  for (; i + kWordBytes <= end; i += kWordBytes) {
    const std::uint64_t high = LoadWord(data + i) & kHighBits;
    if (high != 0) return i + FirstMarked(high);
  }
  if (i == end) return end;
  if (end >= kWordBytes) {
    // The last word of all, whose bytes before i are known to be ASCII.
    const std::uint64_t high = LoadWord(data + end - kWordBytes) & kHighBits;
    return high == 0 ? end : end - kWordBytes + FirstMarked(high);
  }
  while (i < end && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i;
}

// FitColumns from `ascii`, the first byte that is not ASCII, on: cluster by
// cluster. Kept out of FitColumns, whose ASCII lines are most lines.
[[gnu::noinline]] ColumnFit FitClusters(std::string_view text, std::size_t limit,
                                        std::size_t ascii) {
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  // The ASCII before the character that precedes the first other byte is taken as
  // it stands: each of its bytes is a cluster of a column.
  const std::size_t start = ascii > 0 ? ascii - 1 : 0;
  ColumnFit fit{start, start, false};        // the last cluster boundary that fits
  ColumnFit point_fit{start, start, false};  // the last code point boundary that fits
  std::size_t width = start;
  utf8proc_int32_t previous = -1;
  utf8proc_int32_t state = 0;
  auto i = static_cast<utf8proc_ssize_t>(start);
  while (i < size) {
    if (previous >= 0 && previous < 0x80) {
      // ASCII after ASCII: clusters of a column each, taken at once as far as
      // they surely fit.
      const auto at = static_cast<std::size_t>(i);
      const std::size_t run = AsciiEnd(text.substr(at), std::min(text.size() - at, limit - width));
      if (run > 0) {
        fit = point_fit = {at + run - 1, width + run - 1, false};
        width += run;
        previous = data[at + run - 1];
        state = 0;
        i += static_cast<utf8proc_ssize_t>(run);
        if (i == size) break;
      }
    }
    utf8proc_int32_t cp = data[i];
    utf8proc_ssize_t length = 1;
    if (cp >= 0x80) {
      length = utf8proc_iterate(data + i, size - i, &cp);
      if (length < 1) {
        cp = 0xFFFD;
        length = 1;
      }
    }
    bool boundary = true;
    if (previous < 0) {
      state = 0;
    } else if (previous < 0x80 && cp < 0x80) {
      state = 0;  // two ASCII characters never share a cluster here
    } else {
      boundary = utf8proc_grapheme_break_stateful(previous, cp, &state);
    }
    if (boundary) fit = {static_cast<std::size_t>(i), width, false};
    point_fit = {static_cast<std::size_t>(i), width, false};
    const std::size_t cp_width =
        cp < 0x80 ? 1 : static_cast<std::size_t>(std::max(utf8proc_charwidth(cp), 0));
    if (width + cp_width > limit) {
      if (fit.bytes > 0) return fit;
      if (point_fit.bytes > 0) return point_fit;
      return {static_cast<std::size_t>(length), cp_width, false};
    }
    width += cp_width;
    previous = cp;
    i += length;
  }
  return {text.size(), width, true};
}

}  // namespace

ColumnFit FitColumns(std::string_view text, std::size_t limit) {
  // ASCII takes a column a byte and each byte is a cluster of its own (the text
  // never holds CR LF), so looking one byte past the limit tells where to cut.
  const std::size_t probe = text.size() > limit ? limit + 1 : text.size();
  const std::size_t ascii = AsciiEnd(text, probe);
  if (ascii == probe) {
    if (text.size() <= limit) return {text.size(), text.size(), true};
    return {limit, limit, false};
  }
  return FitClusters(text, limit, ascii);
}

std::size_t DisplayColumns(std::string_view text) {
  return FitColumns(text, std::numeric_limits<std::size_t>::max()).columns;
}

std::size_t AsciiPrefix(std::string_view text) {
  return AsciiEnd(text, text.size());
}

namespace {

// The punctuation of Chinese and Japanese after which a line may end: the
// ideographic comma and full stop, closing brackets and quotes, and the
// full-width comma, full stop, colon, semicolon, exclamation and question marks.
constexpr std::string_view kPausingPunctuation[] = {"\u3001", "\u3002", "\u300D", "\u300F",
                                                    "\u3011", "\uFF01", "\uFF09", "\uFF0C",
                                                    "\uFF0E", "\uFF1A", "\uFF1B", "\uFF1F"};

// Where the last pausing punctuation in `text` ends, at `from` or after; 0 for none.
std::size_t PauseEnd(std::string_view text, std::size_t from) {
  for (std::size_t end = text.size(); end >= from + 3 && end >= 3; --end) {
    const std::string_view last = text.substr(end - 3, 3);
    if (static_cast<unsigned char>(last[0]) < 0xE3) continue;
    for (const std::string_view mark : kPausingPunctuation) {
      if (last == mark) return end;
    }
  }
  return 0;
}

}  // namespace

LineCut CutTextAtFit(std::string_view text, const ColumnFit& fit) {
  if (fit.whole) return {text, {}};
  const std::string_view fits = text.substr(0, fit.bytes);
  if (fits.find(' ') == std::string_view::npos) {
    const std::size_t pause = PauseEnd(fits, fit.bytes / 2);
    if (pause > 0) return {text.substr(0, pause), text.substr(pause)};
  }
  return CutAtFit(text, fit);
}

}  // namespace plaindoc
