// The UTF-8 text mode, document by document: what it reads (encodings, every HTML
// reference), what it drops (code, comments), where it ends lines (blocks, display
// columns), and that any input gives valid UTF-8 lines no wider than the length.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/utf8/display_columns.h"
#include "engine/utf8/utf8_text.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

// Inside script and style, text that looks like markup has no effect: the quoted "</div>" would
// otherwise end the line between A and B. The end tag needs the whole name, so "</scripts>" is
// skipped with the rest, while a blank before its ">" is accepted. Templates are counted by depth:
// if the first "</template>" closed the outer one, "z" would be written.
const TextCase kCodeAndComments[] = {
    {"script content is dropped", "A<script>if (a < b) x = '</div>';</script>B", {"AB"}},
    {"style content is dropped", "A<style type=text/css>p { color: red }</style>B", {"AB"}},
    {"end tags match in any case", "A<SCRIPT>x</ScRiPt >B", {"AB"}},
    {"a longer name is no end tag", "A<script>x</scripts>y</script>B", {"AB"}},
    {"an unclosed script runs to the end", "A<script>x = 1; <p>B", {"A"}},
    {"template content is dropped, nested too",
     "A<template>x<template>y</template>z</template>B",
     {"AB"}},
    {"noscript content stays", "A<noscript>B</noscript>C", {"ABC"}},
    {"a comment ends at -->, not at >", "A<!-- a > b -->B", {"AB"}},
    {"<!--> is a whole comment", "A<!-->B", {"AB"}},
    {"an unclosed comment runs to the end", "A<!-- B", {"A"}},
};

// A div just ends the line, and does nothing more when the line has already ended, whereas a
// blockquote or a paragraph also sets an empty line between itself and its neighbours. A quoted
// value hides ">" if its quote is closed; if it is not, the tag ends at the first ">", so that the
// text after it is not lost.
const TextCase kBlocksAndNames[] = {
    {"blocks end the line", "A</div><div>B</dt><dt>C", {"A", "B", "C"}},
    {"nested blocks add no empty lines", "<div><div><section>A</section></div></div>B", {"A", "B"}},
    {"blanks after a block collapse into it", "<div>A</div>\n  <div>\n B</div>", {"A", "B"}},
    {"blockquote is a block, not bold",
     "A<blockquote>B</blockquote>C",
     {"A", "", "    B", "", "C"}},
    {"cells outside a table keep their text apart", "<tr><th>A</th><th>B", {"A    B"}},
    {"a > in a quoted value does not end the tag", "A<a title=\"x>y\" href='<b>'>B</a>", {"AB"}},
    {"an unclosed quote leaves the first > as the end", "A<span title=\"x>B", {"AB"}},
    {"a link's label is converted, then its target follows",
     "<a href=\"http://x.org/\"><b>Big</b>\n&amp; more</a> after",
     {"_Big_ & more [http://x.org/] after"}},
    {"... and its end tag is taken up to its >",
     "<a href=\"http://x/\">L</a title=\"\u00E9\">\u00E9",
     {"L [http://x/] \u00E9"}},
    {"inline elements add nothing", "A<span class=x>B</span><code>C</code>", {"ABC"}},
    {"rules match whole names: link is no list item", "A<link rel=x>B", {"AB"}},
    {"... button is not bold, param no paragraph", "A<button>B<param>C", {"ABC"}},
    {"... nor are names that go on past - or .: p-x is not p, h1-x no heading",
     "A<p-x>B</p-x><b.c>C</b.c><h1-x>D</h1-x><blockquotes>E",
     {"ABCDE"}},
    {"... and the rules' own names still match",
     "A <b>B</b><p class=x>C<br/>D",
     {"A _B_", "", "C", "D"}},
};

// The number 150 is 0x96, which Windows-1252 maps to U+2013; 0x81 has no character there and gives
// U+FFFD. The 14-digit number is too large for 32 bits, so it must count as out of range and not
// wrap round to some valid character. A no-break space is kept as it is and does not collapse like
// white space.
const TextCase kReferences[] = {
    {"names beyond the 8-bit table", "&mdash;&hellip;&rsquo;&raquo;", {"\u2014\u2026\u2019\u00BB"}},
    {"numbers beyond 255", "&#8212;&#x2019;&#X1F600;", {"\u2014\u2019\U0001F600"}},
    {"0, surrogates and beyond U+10FFFF give U+FFFD",
     "&#0;&#xD800;&#x110000;&#99999999999999;",
     {"\uFFFD\uFFFD\uFFFD\uFFFD"}},
    {"0x80..0x9F are Windows-1252's", "&#150;&#x93;&#x81;", {"\u2013\u201C\uFFFD"}},
    {"control characters become U+FFFD, white space collapses",
     "A&#1;B&#10;&#32;C&#9;D",
     {"A\uFFFDB C D"}},
    {"the longest name", "&CounterClockwiseContourIntegral;", {"\u2233"}},
    {"names are matched in their own case", "&Aacute;&aacute;&AMP;", {"\u00C1\u00E1&"}},
    {"nbsp is the no-break space", "A&nbsp;B", {"A\u00A0B"}},
    {"unknown names and numbers without digits stay as text",
     "&bogus; &#x; &#;",
     {"&bogus; &#x; &#;"}},
};

TEST(TextModeTest, DropsCodeAndWholeComments) {
  ExpectTextConversions(kCodeAndComments);
}
TEST(TextModeTest, EndsLinesAtBlocksAndMatchesWholeNames) {
  ExpectTextConversions(kBlocksAndNames);
}
TEST(TextModeTest, DecodesEveryReference) {
  ExpectTextConversions(kReferences);
}

TEST(TextModeTest, EightBitModeKeepsItsRules) {
  // In this mode a comment is a tag like another and ends at the first ">", so " b -->B" is left
  // as text.
  EXPECT_TRUE(SameLines(Convert("A<!-- a > b -->B"), {"A b -->B"}));
  // Here "link" begins with "li" and starts a list item, and the div tags match no rule, so B and
  // C join.
  EXPECT_TRUE(SameLines(Convert("A<link>B</div><div>C"), {"A", "+ BC"}));
}

struct DecodingCase {
  const char* what;
  std::string bytes;
  std::string line;  // the one line it gives
};

// A byte-order mark comes before a declaration, and a declaration before a guess from the bytes.
// The padded comment is 4 + 1030 + 3 = 1037 bytes long, which puts the meta past the first 1024.
// Some literals are split because a hex escape takes every hex digit after it, and "caf" is made
// of them. Those with NUL bytes give their length, here 10 and 11, since a plain literal would end
// at the first NUL.
const DecodingCase kDecodings[] = {
    {"UTF-8 as it is", "caf\xC3\xA9 \xE2\x80\x94", "caf\u00E9 \u2014"},
    {"not UTF-8: Windows-1252, curly quotes", "\x93quoted\x94 caf\xE9",
     "\u201Cquoted\u201D caf\u00E9"},
    {"a byte-order mark, and it is dropped",
     "\xEF\xBB\xBF"
     "caf\xC3\xA9",
     "caf\u00E9"},
    {"UTF-16 by its mark",
     std::string("\xFF\xFE"
                 "c\0a\0f\0\xE9\0",
                 10),
     "caf\u00E9"},
    {"the mark wins over the markup", "\xEF\xBB\xBF<meta charset=iso-8859-1>caf\xC3\xA9",
     "caf\u00E9"},
    {"meta charset", "<meta charset=\"ISO-8859-1\">caf\xE9", "caf\u00E9"},
    {"meta http-equiv", "<META http-equiv=Content-Type content='text/html; charset=koi8-r'>\xC4",
     "\u0434"},
    {"a declared UTF-8 keeps U+FFFD for bad bytes", "<meta charset=utf-8>a\xE9z\xF0\x9F",
     "a\uFFFDz\uFFFD"},
    {"a charset iconv does not know falls back", "<meta charset=no-such-thing>caf\xE9",
     "caf\u00E9"},
    {"a meta after 1024 bytes counts inside the head",
     "<!--" + std::string(1030, ' ') + "--><meta charset=koi8-r>\xC4", "\u0434"},
    {"... and not after it",
     "<!--" + std::string(1030, ' ') + "--><body><meta charset=koi8-r>\xC3\xA4", "\u00E4"},
    {"... even when the body began in the first 1024 bytes",
     "<body><!--" + std::string(1030, ' ') + "--><meta charset=koi8-r>\xC3\xA4", "\u00E4"},
    {"control characters become U+FFFD, a form feed a space, a NUL nothing",
     std::string("a\0b\x01"
                 "c\x0C"
                 "d\x7F"
                 "e\xC2\x85",
                 11),
     "ab\uFFFDc d\uFFFDe\uFFFD"},
};

TEST(TextModeTest, DecodesByMarkDeclarationOrContent) {
  for (const DecodingCase& c : kDecodings) {
    EXPECT_TRUE(SameLines(ConvertText(c.bytes), {c.line})) << c.what;
  }
}

TEST(TextModeTest, CountsDisplayColumns) {
  // Wide characters take two columns, so 20 of them fill a line of 40...
  const std::string wide = "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u306F\u5E45";
  // Ten characters of 3 bytes and two columns each: three copies need 60 columns, so two fill the
  // first line although they are 60 bytes long.
  EXPECT_TRUE(SameLines(ConvertText(wide + wide + wide, 40), {wide + wide, wide}));
  // ... combining marks none, and they stay with their letter when a word is cut.
  std::string accented;
  // Forty of the 45 letters fill the first line, with their marks, and five are left. A cut that
  // separated a letter from its mark would make the second line begin with U+0301.
  for (int i = 0; i < 45; ++i) accented += "e\u0301";
  const std::vector<std::string> lines = ConvertText(accented, 40);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(DisplayColumns(lines[0]), 40u);
  EXPECT_TRUE(lines[1].starts_with("e\u0301"));
  // Accented letters count one column: 79 of them fit in a line of 79.
  std::string latin;
  // These take 158 bytes, so a length measured in bytes would wrap them.
  for (int i = 0; i < 79; ++i) latin += "\u00E9";
  EXPECT_TRUE(SameLines(ConvertText(latin), {latin}));
  // Centring counts columns too.
  EXPECT_TRUE(
      SameLines(ConvertText("<center>" + wide + "</center>", 40), {std::string(10, ' ') + wide}));
}

TEST(TextModeTest, KeepsClosingPunctuationWithTheCharacterBefore) {
  std::string run;
  for (int i = 0; i < 15; ++i) run += "\u65E5";  // 30 of 32 columns
  const std::string day = "\u65E5";
  // Fifteen characters take 30 columns and one more fills the 32, so the next character would
  // begin a new line. Closing punctuation may not stand there, so the character before it moves
  // too and the first line stays at 30. An opening bracket may, so there the first line keeps all
  // 32.
  const TextCase cases[] = {
      {"a full stop that would start the next line takes the character before along",
       run + day + "\u3002" + day,
       {run, day + "\u3002" + day}},
      {"... and so do a closing bracket and a comma after it",
       run + day + "\u300D\uFF0C" + day,
       {run, day + "\u300D\uFF0C" + day}},
      {"an opening bracket may start a line",
       run + day + "\u300C" + day,
       {run + day, "\u300C" + day}},
  };
  for (const TextCase& c : cases) {
    EXPECT_TRUE(SameLines(ConvertText(c.html, 32), c.lines)) << c.what;
  }
  // A line of punctuation alone is cut where it fits.
  std::string stops;
  // Twenty full stops take 40 columns, and no other character is there to take along. Refusing
  // each place to break would never end the line, so 16 stay on the first and 4 go to the second.
  for (int i = 0; i < 20; ++i) stops += "\u3002";
  const std::vector<std::string> lines = ConvertText(stops, 32);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(DisplayColumns(lines[0]), 32u);
}

TEST(TextModeTest, CountsSpacingVowelSignsAsTheCLibraryDoes) {
  // Devanagari KA with its vowel sign I (category Mc) takes two columns, the
  // virama (Mn) none.
  EXPECT_EQ(DisplayColumns("\u0915\u093F"), 2u);
  EXPECT_EQ(DisplayColumns("\u0915\u094D\u0937"), 2u);
  // Seventeen pairs of two columns need 34, so 16 fill the line of 32 and the last moves on whole,
  // its sign still with its letter.
  std::string ki;
  for (int i = 0; i < 17; ++i) ki += "\u0915\u093F";
  const std::vector<std::string> lines = ConvertText(ki, 32);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(DisplayColumns(lines[0]), 32u);
  EXPECT_EQ(lines[1], "\u0915\u093F");
}

// Every line valid UTF-8, with no control character but tab, and no wider than
// the line length.
void ExpectSoundLines(const std::vector<std::string>& lines, std::size_t length) {
  std::string unused;
  // A failed ASSERT leaves this function but not the test that called it, so the first bad line
  // ends the check of one input and later inputs are still tried.
  for (const std::string& line : lines) {
    ASSERT_TRUE(IsValidUtf8(line)) << Visible(line);
    // Control characters are well-formed UTF-8 and pass the check above. Cleaning would change
    // them, so a line that comes back equal has none that should have been replaced.
    ASSERT_EQ(CleanUtf8(line, unused), line) << Visible(line);
    ASSERT_LE(DisplayColumns(line), length) << line;
  }
}

TEST(TextModeTest, AnyInputGivesSoundLines) {
  // A full buffer of wide characters with no space, and one long emoji sequence
  // joined into one grapheme cluster wider than a line.
  std::string wide;
  while (wide.size() + 3 <= static_cast<std::size_t>(MaxFileSize)) wide += "\u8A9E";
  ExpectSoundLines(ConvertText(wide, 33), 33);
  std::string joined = "\U0001F468";
  // Breaking just between clusters would find no place here, so the text must also be cut within
  // one.
  for (int i = 0; i < 30; ++i) joined += "\u200D\U0001F469";
  ExpectSoundLines(ConvertText(joined, 32), 32);
  // Random bytes, with markup and references among them.
  std::mt19937 random(7);
  // The openers often have no matching end, and "\xE2\x80" and "\xF0" are the beginnings of longer
  // UTF-8 sequences, so unfinished markup and unfinished characters both occur.
  const std::string pieces[] = {"<",        ">",    "&",        ";",         "#",     "x",
                                "<!--",     "-->",  "<script>", "</script>", "<div>", "&#x",
                                "\xE2\x80", "\xF0", " ",        "\n"};
  for (int round = 0; round < 200; ++round) {
    std::string html;
    for (int i = 0; i < 300; ++i) {
      // About one step in three adds a piece; the others add one byte of any value, NUL included.
      if (random() % 3 == 0) {
        html += pieces[random() % std::size(pieces)];
      } else {
        html += static_cast<char>(random() % 256);
      }
    }
    ExpectSoundLines(ConvertText(html, 32), 32);
  }
}

TEST(TextModeTest, ReportsProgressInTheFilesBytes) {
  // Windows-1252 text grows when decoded; the host still hears of the file's bytes.
  TestHost host;
  Converter converter(host, {.mode = TextMode::kUtf8});
  const std::string html(1000, '\xE9');
  converter.ScanDocument(converter.Load(html));
  // Stops the test here if nothing was reported, because back() on an empty vector is undefined.
  ASSERT_FALSE(host.progress.empty());
  // Progress is the position after the last byte taken, counted from 1: 1000 bytes end at 1001,
  // though the decoded text has 2000.
  EXPECT_EQ(host.progress.back(), 1001);
  EXPECT_TRUE(std::is_sorted(host.progress.begin(), host.progress.end()));
  // A byte-order mark alone decodes to nothing, and is still taken whole.
  host.progress.clear();
  // The host is still the same one, so its earlier reports are cleared first. The three bytes of
  // the mark must give one report, of 4, and no line, not even an empty one.
  converter.ScanDocument(converter.Load("\xEF\xBB\xBF"));
  EXPECT_EQ(host.progress, std::vector<std::int32_t>{4});
  EXPECT_TRUE(converter.Lines().empty());
}

}  // namespace
}  // namespace plaindoc::testing
