#include "engine/utf8/display_columns.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/generated/character_classes.h"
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

// The columns of a code point beyond ASCII. A vowel sign that spaces (category
// Mc, as in Devanagari and Bengali) takes a column, as the C library and
// terminals count it.
std::size_t CodePointColumns(utf8proc_int32_t cp) {
  const int width = utf8proc_charwidth(cp);
  if (width > 0) return static_cast<std::size_t>(width);
  return utf8proc_category(cp) == UTF8PROC_CATEGORY_MC ? 1 : 0;
}

// The punctuation that closes a phrase in Chinese and Japanese text, which no line
// may start with: brackets and quotation marks that close, commas, full stops and
// the like, in their ideographic and full-width forms. Sorted.
// clang-format off
constexpr std::array<char32_t, 36> kClosingPunctuation = {
    0x2019, 0x201D,                                          // ’ ”
    0x2025, 0x2026,                                          // ‥ …
    0x3001, 0x3002,                                          // 、 。
    0x3009, 0x300B, 0x300D, 0x300F, 0x3011,                  // 〉 》 」 』 】
    0x3015, 0x3017, 0x3019, 0x301B, 0x301E, 0x301F,          // 〕 〗 〙 〛 〞 〟
    0x30FB,                                                  // ・
    0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57,  // small ， 、 ． ； ： ？ ！
    0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F,  // ！ ） ， ． ： ； ？
    0xFF3D, 0xFF5D, 0xFF61, 0xFF64,                          // ］ ｝ ｡ ､
};
// clang-format on
static_assert(std::ranges::is_sorted(kClosingPunctuation));

// Whether `text` starts with closing punctuation.
bool StartsWithClosingPunctuation(std::string_view text) {
  if (text.empty() || static_cast<unsigned char>(text[0]) < 0x80) return false;
  utf8proc_int32_t cp = 0;
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  if (utf8proc_iterate(data, static_cast<utf8proc_ssize_t>(text.size()), &cp) < 1) return false;
  return std::ranges::binary_search(kClosingPunctuation, static_cast<char32_t>(cp));
}

// The code point of the well-formed sequence beyond ASCII at data[0..left) and its
// length in bytes; a length of 0 for anything else, which utf8proc then reads.
struct Sequence {
  utf8proc_int32_t cp;
  utf8proc_ssize_t length;
};
[[gnu::always_inline]] inline Sequence ReadSequence(const utf8proc_uint8_t* data,
                                                    utf8proc_ssize_t left) {
  const unsigned lead = data[0];
  if (lead >= 0xC2 && lead < 0xE0) {
    if (left >= 2 && (data[1] & 0xC0) == 0x80) {
      return {static_cast<utf8proc_int32_t>(((lead & 0x1F) << 6) | (data[1] & 0x3F)), 2};
    }
  } else if (lead >= 0xE0 && lead < 0xF0) {
    if (left >= 3 && (data[1] & 0xC0) == 0x80 && (data[2] & 0xC0) == 0x80) {
      const auto cp = static_cast<utf8proc_int32_t>(((lead & 0x0F) << 12) |
                                                    ((data[1] & 0x3F) << 6) | (data[2] & 0x3F));
      if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return {cp, 3};
    }
  } else if (lead >= 0xF0 && lead < 0xF5) {
    if (left >= 4 && (data[1] & 0xC0) == 0x80 && (data[2] & 0xC0) == 0x80 &&
        (data[3] & 0xC0) == 0x80) {
      const auto cp =
          static_cast<utf8proc_int32_t>(((lead & 0x07) << 18) | ((data[1] & 0x3F) << 12) |
                                        ((data[2] & 0x3F) << 6) | (data[3] & 0x3F));
      if (cp >= 0x10000 && cp <= 0x10FFFF) return {cp, 4};
    }
  }
  return {0, 0};
}

// The code point beyond ASCII at data[0..left) and its length in bytes: what
// ReadSequence leaves is read by utf8proc, and a byte it cannot read either is
// U+FFFD, one byte long.
[[gnu::always_inline]] inline Sequence ReadCodePoint(const utf8proc_uint8_t* data,
                                                     utf8proc_ssize_t left) {
  Sequence sequence = ReadSequence(data, left);
  if (sequence.length == 0) {
    sequence.length = utf8proc_iterate(data, left, &sequence.cp);
    if (sequence.length < 1) return {0xFFFD, 1};
  }
  return sequence;
}

// FitColumns from `ascii`, the first byte that is not ASCII, on: cluster by
// cluster. Kept out of FitColumns, whose ASCII lines are most lines. A plain
// character after a plain one (generated/character_classes.h) starts a cluster
// and leaves the boundary state as it found it, so runs of them are measured
// from the table alone; utf8proc is asked about every other character.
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
  bool plain_before = false;  // previous is a plain character, and state 0
  auto i = static_cast<utf8proc_ssize_t>(start);
  while (i < size) {
    if (previous >= 0 && previous < 0x80 && data[i] < 0x80) {
      // ASCII after ASCII: clusters of a column each, taken at once as far as
      // they surely fit.
      const auto at = static_cast<std::size_t>(i);
      const std::size_t run = AsciiEnd(text.substr(at), std::min(text.size() - at, limit - width));
      if (run > 0) {
        fit = point_fit = {at + run - 1, width + run - 1, false};
        width += run;
        previous = data[at + run - 1];
        state = 0;
        plain_before = previous >= 0x20 && previous < 0x7F;
        i += static_cast<utf8proc_ssize_t>(run);
        if (i == size) break;
      }
    }
    if (plain_before) {
      // Plain characters after a plain one: a cluster each, measured from the
      // table alone. A run of ASCII is left to the step above.
      utf8proc_ssize_t at = i;
      std::size_t before = width;
      for (;;) {
        const unsigned byte = data[i];
        utf8proc_int32_t cp = static_cast<utf8proc_int32_t>(byte);
        utf8proc_ssize_t length = 1;
        std::size_t cp_width = 1;
        if (byte < 0x80) {
          if (previous < 0x80 || byte < 0x20 || byte == 0x7F) break;
        } else {
          const Sequence sequence = ReadSequence(data + i, size - i);
          if (sequence.length == 0) break;
          const std::uint8_t character_class = CharacterClass(static_cast<char32_t>(sequence.cp));
          if ((character_class & kClassPlain) == 0) break;
          cp = sequence.cp;
          length = sequence.length;
          cp_width = character_class & kClassWidthMask;
        }
        if (width + cp_width > limit) return {static_cast<std::size_t>(i), width, false};
        at = i;
        before = width;
        width += cp_width;
        previous = cp;
        i += length;
        if (i == size) break;
      }
      if (at != i) fit = point_fit = {static_cast<std::size_t>(at), before, false};
      if (i == size) break;
    }
    utf8proc_int32_t cp = data[i];
    utf8proc_ssize_t length = 1;
    if (cp >= 0x80) {
      const Sequence sequence = ReadCodePoint(data + i, size - i);
      cp = sequence.cp;
      length = sequence.length;
    }
    const std::uint8_t character_class = CharacterClass(static_cast<char32_t>(cp));
    const bool plain = (character_class & kClassPlain) != 0;
    bool boundary = true;
    if (previous < 0) {
      state = 0;
    } else if (plain && plain_before) {
      // state stays 0
    } else if (previous < 0x80 && cp < 0x80) {
      state = 0;  // two ASCII characters never share a cluster here
    } else {
      boundary = utf8proc_grapheme_break_stateful(previous, cp, &state);
      // After a plain character the state is the same whatever came before,
      // and the one utf8proc starts from with that character before.
      if (plain) state = 0;
    }
    plain_before = plain;
    if (boundary) fit = {static_cast<std::size_t>(i), width, false};
    point_fit = {static_cast<std::size_t>(i), width, false};
    const std::size_t cp_width = plain       ? character_class & kClassWidthMask
                                 : cp < 0x80 ? 1
                                             : CodePointColumns(cp);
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

// FitColumns without regard to punctuation. Inline in FitColumns, which every
// line passes.
[[gnu::always_inline]] inline ColumnFit FitWithin(std::string_view text, std::size_t limit) {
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

// How many characters a cut moves back at most: a run of closing punctuation is
// short, and a longer one is cut where it fits, each line measured a few times
// at most.
constexpr int kMostMovedBack = 4;

// A cut before closing punctuation moves back, so that the punctuation stays
// with the character before it: the line gets shorter by that character. When
// the line holds nothing else, the cut stays where it was.
[[gnu::noinline]] ColumnFit KeepClosingPunctuation(std::string_view text, const ColumnFit& fit) {
  if (!StartsWithClosingPunctuation(text.substr(fit.bytes))) return fit;
  int moves = 0;
  for (std::size_t limit = fit.columns; limit-- > 1 && moves++ < kMostMovedBack;) {
    const ColumnFit shorter = FitWithin(text, limit);
    if (shorter.columns > limit) break;  // not even the first character fits
    if (!StartsWithClosingPunctuation(text.substr(shorter.bytes))) return shorter;
    limit = shorter.columns;
  }
  return fit;
}

}  // namespace

ColumnFit FitColumns(std::string_view text, std::size_t limit) {
  const ColumnFit fit = FitWithin(text, limit);
  // Only a cut before a character beyond ASCII may need moving.
  if (fit.whole || static_cast<unsigned char>(text[fit.bytes]) < 0x80) return fit;
  return KeepClosingPunctuation(text, fit);
}

std::size_t DisplayColumns(std::string_view text) {
  // The sum of the characters' widths: how they cluster does not change it.
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  std::size_t columns = 0;
  utf8proc_ssize_t i = 0;
  while (i < size) {
    if (data[i] < 0x80) {
      const auto at = static_cast<std::size_t>(i);
      const std::size_t run = AsciiEnd(text.substr(at), text.size() - at);
      columns += run;
      i += static_cast<utf8proc_ssize_t>(run);
      continue;
    }
    const auto [cp, length] = ReadCodePoint(data + i, size - i);
    const std::uint8_t character_class = CharacterClass(static_cast<char32_t>(cp));
    columns += (character_class & kClassPlain) != 0 ? character_class & kClassWidthMask
                                                    : CodePointColumns(cp);
    i += length;
  }
  return columns;
}

bool SurelyFits(std::string_view text, std::size_t width) {
  if (text.size() <= width) return true;
  // A column for each byte but a continuation byte (10xxxxxx), and one more for
  // each lead byte of three or four (111xxxxx): 0, 1 or 2 a byte, summed a word
  // at a time until the sum passes the width.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  const char* const data = text.data();
  std::size_t columns = 0;
  std::size_t i = 0;
  // Runs of ASCII, the most of most lines, four words at a time.
  while (i + 4 * kWordBytes <= text.size() &&
         ((LoadWord(data + i) | LoadWord(data + i + kWordBytes) |
           LoadWord(data + i + 2 * kWordBytes) | LoadWord(data + i + 3 * kWordBytes)) &
          kHighBits) == 0) {
    columns += 4 * kWordBytes;
    if (columns > width) return false;
    i += 4 * kWordBytes;
  }
  for (; i + kWordBytes <= text.size(); i += kWordBytes) {
    const std::uint64_t word = LoadWord(data + i);
    if ((word & kHighBits) == 0) {
      columns += kWordBytes;
    } else {
      const std::uint64_t continuation = (word & ~(word << 1) & kHighBits) >> 7;
      const std::uint64_t wide = (word & (word << 1) & (word << 2) & kHighBits) >> 7;
      columns += ((kOnes - continuation + wide) * kOnes) >> 56;
    }
    if (columns > width) return false;
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    columns += 1 - ((byte & 0xC0) == 0x80) + (byte >= 0xE0);
  }
  return columns <= width;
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
