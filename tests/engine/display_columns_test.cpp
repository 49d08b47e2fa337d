// The table of character classes against utf8proc, code point by code point, and
// FitColumns against a fit that asks utf8proc about every character.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <string>
#include <vector>

#include "engine/generated/character_classes.h"
#include "engine/utf8/display_columns.h"

namespace plaindoc {
namespace {

std::string Utf8(char32_t cp) {
  utf8proc_uint8_t bytes[4];
  const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), bytes);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

// The columns of a character as the engine counts them: utf8proc's width, and a
// column for a spacing vowel sign that utf8proc gives none.
std::size_t Columns(utf8proc_int32_t cp) {
  if (cp < 0x80) return 1;
  const int width = utf8proc_charwidth(cp);
  if (width > 0) return static_cast<std::size_t>(width);
  return utf8proc_category(cp) == UTF8PROC_CATEGORY_MC ? 1 : 0;
}

bool IsScalar(char32_t cp) {
  return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF);
}

// A character of each cluster rule: ASCII, a control, Cyrillic, CJK, a combining
// mark, spacing marks, an Indic consonant and virama, Hangul jamo and syllables,
// emoji with modifier and joiner, a regional indicator, a prepended mark, a
// variation selector, a line separator.
const std::vector<std::uint32_t> kProbes = {
    'a',    '\t',   0x0416,  0x4E00,  0x0301, 0x0903,  0x0915, 0x094D, 0x1100, 0x1161, 0x11A8,
    0xAC00, 0xAC01, 0x1F600, 0x1F3FB, 0x200D, 0x1F1E6, 0x0600, 0xFE0F, 0x102B, 0x2028,
};

TEST(CharacterClassesTest, EveryCodePointAsUtf8procTellsIt) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    const std::uint8_t entry = CharacterClass(cp);
    const auto c = static_cast<utf8proc_int32_t>(cp);
    if ((entry & kClassPlain) == 0) continue;
    const std::size_t width = Columns(c);
    ASSERT_EQ(entry & kClassWidthMask, width) << std::hex << static_cast<std::uint32_t>(cp);
    // A plain character starts a cluster after a plain one, and leaves the state
    // as utf8proc starts from it with that character before: whatever follows
    // breaks, or not, the same either way.
    for (const utf8proc_int32_t before : {utf8proc_int32_t{'a'}, 0x0915}) {
      utf8proc_int32_t state = 0;
      ASSERT_TRUE(utf8proc_grapheme_break_stateful(before, c, &state))
          << std::hex << static_cast<std::uint32_t>(cp);
      for (const std::uint32_t next : kProbes) {
        utf8proc_int32_t carried = state;
        utf8proc_int32_t fresh = 0;
        const auto n = static_cast<utf8proc_int32_t>(next);
        ASSERT_EQ(utf8proc_grapheme_break_stateful(c, n, &carried),
                  utf8proc_grapheme_break_stateful(c, n, &fresh))
            << std::hex << static_cast<std::uint32_t>(cp) << " " << next;
        ASSERT_EQ(carried, fresh) << std::hex << static_cast<std::uint32_t>(cp) << " " << next;
      }
    }
    if (IsScalar(cp) && cp >= 0x80) {
      const std::string bytes = Utf8(cp);
      ASSERT_FALSE(width > 0 && SurelyFits(bytes, width - 1))
          << std::hex << static_cast<std::uint32_t>(cp);
    }
  }
}

// The fit of the engine before the table: utf8proc asked about every character.
// (Text without closing CJK punctuation, which moves a cut back.)
ColumnFit ReferenceFit(std::string_view text, std::size_t limit) {
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  ColumnFit fit{0, 0, false};
  ColumnFit point_fit{0, 0, false};
  std::size_t width = 0;
  utf8proc_int32_t previous = -1;
  utf8proc_int32_t state = 0;
  for (utf8proc_ssize_t i = 0; i < size;) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t length = utf8proc_iterate(data + i, size - i, &cp);
    if (length < 1) {
      cp = 0xFFFD;
      length = 1;
    }
    bool boundary = true;
    if (previous < 0 || (previous < 0x80 && cp < 0x80)) {
      state = 0;
    } else {
      boundary = utf8proc_grapheme_break_stateful(previous, cp, &state);
    }
    if (boundary) fit = {static_cast<std::size_t>(i), width, false};
    point_fit = {static_cast<std::size_t>(i), width, false};
    const std::size_t w = Columns(cp);
    if (width + w > limit) {
      if (fit.bytes > 0) return fit;
      if (point_fit.bytes > 0) return point_fit;
      return {static_cast<std::size_t>(length), w, false};
    }
    width += w;
    previous = cp;
    i += length;
  }
  return {text.size(), width, true};
}

TEST(CharacterClassesTest, FitsAsUtf8procAloneAtEveryLimit) {
  std::vector<std::string> texts = {
      "Příliš žluťoučký kůň úpěl ďábelské ódy",
      "Съешь же ещё этих мягких французских булок, да выпей чаю.",
      "いろはにほへと ちりぬるを わかよたれそ 漢字とカナ ABC",
      "e\xCC\x81t\xC3\xA9 \xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF abc",
      "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 "
      "\xF0\x9F\x87\xA8\xF0\x9F\x87\xA6\xF0\x9F\x87\xA6 x",
      "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\xEA\xB0\x80 \xD8\x80\xD8\xA8 \xE2\x80\x8B\xEF\xB8\x8F",
      "ab\xFF\xC3 \xED\xA0\x80z \xF4\x90\x80\x80 \xE0\x80\xAF",  // not UTF-8: read as utf8proc
                                                                 // reads it
  };
  // Every pair of probes, each after a plain letter and after ASCII.
  for (const std::uint32_t a : kProbes) {
    for (const std::uint32_t b : kProbes) {
      // Appended, not added to a literal, which gcc 12 misreads as overlapping copies.
      std::string text = "x";
      text += Utf8(a);
      text += Utf8(b);
      text += "\xD0\x96";
      text += Utf8(a);
      texts.push_back(text);
    }
  }
  for (const std::string& text : texts) {
    for (std::size_t limit = 1; limit <= text.size() + 1; ++limit) {
      const ColumnFit want = ReferenceFit(text, limit);
      const ColumnFit got = FitColumns(text, limit);
      ASSERT_EQ(got.bytes, want.bytes) << text << " at " << limit;
      ASSERT_EQ(got.columns, want.columns) << text << " at " << limit;
      ASSERT_EQ(got.whole, want.whole) << text << " at " << limit;
    }
    if (utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                           static_cast<utf8proc_ssize_t>(text.size()), nullptr, 0, {}) >= 0) {
      // valid UTF-8 only
      const std::size_t columns = DisplayColumns(text);
      ASSERT_FALSE(columns > 0 && SurelyFits(text, columns - 1)) << text;
      for (const std::string& longer : {text + text + text, text + std::string(70, 'x')}) {
        ASSERT_FALSE(SurelyFits(longer, DisplayColumns(longer) - 1)) << longer;
      }
    }
  }
}

}  // namespace
}  // namespace plaindoc
