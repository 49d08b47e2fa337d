// The UTF-8 mode's block layout, rule by rule: blocks set apart, margins, list
// markers, definitions, quotes, pre, tables, optional end tags, and hostile pages
// that must still give every word within the length.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/utf8/display_columns.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

// The layout's cases are written at the shortest line length.
std::vector<std::string> Layout(std::string_view html, int line_length = 32) {
  // Each call converts one page on its own, so that a case cannot depend on the cases before it;
  // TablesReadBeforeLeaveNoTrace covers the opposite situation.
  return ConvertText(html, line_length);
}

struct LayoutCase {
  const char* what;
  std::string html;
  std::vector<std::string> lines;  // at line length 32
};

// EXPECT lets the remaining cases run after a mismatch, and the case's description tells which
// rule broke.
void CheckLayout(const std::vector<LayoutCase>& cases) {
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(Layout(c.html), c.lines) << c.what;
  }
}

TEST(BlockLayoutTest, SetsBlocksApartAndIndentsThem) {
  // The expected lines hold the margins as literal blanks: four for each level of dd or
  // blockquote, so a quote within a quote starts at column 8. The wrapped "wrap" of the definition
  // repeats its margin. In pre, the tab before "b" fills columns 0 to 7, and the one after it goes
  // from column 9 to 16, which leaves seven blanks.
  CheckLayout({
      {"one blank line between blocks, none first, never two",
       "<p>A</p><p></p><p>B</p><h2>C</h2><hr>D",
       {"A", "", "B", "", "-==C==-", "", std::string(32, '-'), "", "D"}},
      {"div and section only end the line",
       "<p>A<div>B</div><section>C</section>D",
       {"A", "B", "C", "D"}},
      {"br ends the line; two make one blank line", "A<br>B<br><br><br>C", {"A", "B", "", "C"}},
      {"dd is indented, its wrapped lines too",
       "<dl><dt>Term<dd>a definition long enough to wrap</dl>",
       {"Term", "    a definition long enough to", "    wrap"}},
      {"quotes are indented, nested ones deeper",
       "<blockquote>A<blockquote>B</blockquote>C</blockquote>",
       {"    A", "", "        B", "", "    C"}},
      {"pre keeps its lines, blank ones and leading blanks; tabs go to multiples of 8",
       "<p>A<pre>\n  a\n\n\tb\tc\n</pre>B",
       {"A", "", "  a", "", "        b       c", "", "B"}},
  });
}

TEST(BlockLayoutTest, KeepsCodeAsItStands) {
  // The sign that a pre line goes on takes one column of the width. With 28 x's, " y " reaches 31
  // and the sign fills the 32nd. With 30 x's, a two-column character and the sign would need 33,
  // so the character moves down and the line ends at 31. In a list item, 4 columns of marker, 27
  // x's and the sign make 32, and the other 13 x's follow under the text.
  const std::string mark = "\u21A9";
  CheckLayout({
      {"no emphasis marks in pre, so that tabs stay where they were",
       "<pre><b>ls</b>\t<i>*.c</i>\tx</pre><b>after</b>",
       {"ls      *.c     x", "", "_after_"}},
      {"a line as wide as the width is not cut",
       "<pre>" + std::string(32, 'x') + "</pre>",
       {std::string(32, 'x')}},
      {"a wider one is cut at the width, marked, and nothing is dropped",
       "<pre>" + std::string(28, 'x') + " y z w</pre>",
       {std::string(28, 'x') + " y " + mark, "z w"}},
      {"... between clusters, a wide character moved whole",
       "<pre>" + std::string(30, 'x') + "\u65E5\u672C</pre>",
       {std::string(30, 'x') + mark, "\u65E5\u672C"}},
      {"... and in the margin of its block",
       "<ul><li><pre>" + std::string(40, 'x') + "</pre></ul>",
       {"  * " + std::string(27, 'x') + mark, "    " + std::string(13, 'x')}},
  });
}

TEST(BlockLayoutTest, PutsListMarkersBesideTheirText) {
  // Numbers are set flush right so that their full stops line up: "v." and "ix." both end at
  // column 5 and the text starts at column 6. A number too wide for that, such as 9999999, keeps
  // two blanks before it and pushes its text to the right. The reversed list starts at 3 because
  // it counts its own three items and leaves out the one in the nested list.
  CheckLayout({
      {"a marker shares its line with a paragraph, wrapped lines hang under the text",
       "<ul><li><p>one two three four five six seven eight</p></li></ul>",
       {"  * one two three four five six", "    seven eight"}},
      {"nested lists sit under their parent's text, with another bullet",
       "<ul><li>a<ul><li>b</ul><li>c</ul>",
       {"  * a", "      - b", "  * c"}},
      {"an item's first text may be a nested list", "<ol><li><ul><li>x</ul></ol>", {"   1.   - x"}},
      {"start, type and value",
       "<ol start=5 type=i><li>a<li value=9>b</ol>",
       {"   v. a", "  ix. b"}},
      {"reversed counts down from the number of items",
       "<ol reversed><li>a<li>b<ol><li>x</ol><li>c</ol>",
       {"   3. a", "   2. b", "         1. x", "   1. c"}},
      {"negative and huge starts",
       "<ol start=-5><li>a<li>b</ol><ol start=9999999><li>c</ol>",
       {"  -5. a", "  -4. b", "", "  9999999. c"}},
      {"letters go on past z", "<ol type=A start=26><li>a<li>b</ol>", {"   Z. a", "  AA. b"}},
      {"an item without text leaves no marker", "<ul><li><li>b<li></ul>", {"  * b"}},
      {"an item outside a list still has a marker", "<li>a", {"* a"}},
  });
}

// The cases come from a function because two tests need them, and the second puts its own copy in
// another order.
std::vector<LayoutCase> TableCases() {
  // Columns stand two blanks apart, which decides between columns and records. Four words of 10
  // need 40 + 3 * 2 = 46 columns, more than 32, so that row becomes one cell a line. "key" with
  // its gap leaves 27 columns, just what "must wrap inside its column" fills. The choice is made
  // for each row: in the table too wide for columns, the link bar needs 6 + 5 + 6 + 5 and three
  // gaps, 28 in all, and stays on one line.
  return {
      {"columns line up; a rule under a header row",
       "<table><tr><th>Name<th>Value<tr><td>a<td>1<tr><td>bbb<td>22</table>",
       {"Name  Value", "----  -----", "a     1", "bbb   22"}},
      {"a header cell is centred over its column",
       "<table><tr><th>N<th>V<tr><td>long<td>1</table>",
       {" N    V", "----  -", "long  1"}},
      {"cells wrap inside their column; rows of several lines are set apart",
       "<table><tr><td>key<td>a long description that must wrap inside its "
       "column<tr><td>k2<td>v</table>",
       {"key  a long description that", "     must wrap inside its column", "", "k2   v"}},
      {"colspan spans columns; rowspan leaves the cells below blank",
       "<table><tr><td rowspan=2>R<td>x<tr><td>y<tr><td colspan=2>wide cell</table>",
       {"R     x", "      y", "wide cell"}},
      {"a table inside a cell is laid out in it",
       "<table><tr><td>A<td><table><tr><td>x<td>y</table></table>",
       {"A  x  y"}},
      {"a row whose longest words cannot stand side by side is a record, a cell a line",
       "<table><tr><td>aaaaaaaaaa<td>bbbbbbbbbb<td>cccccccccc<td>dddddddddd</table>",
       {"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd"}},
      {"records are named by their header row and set apart; a long field goes under its name",
       "<table><tr><th>name<th>size<th>note<tr><td>libreoffice-core<td>98765432<td>the office "
       "suite's core files, without a window<tr><td>foo<td><td>x</table>",
       {"name: libreoffice-core", "size: 98765432", "note:", "  the office suite's core",
        "  files, without a window", "", "name: foo", "note: x"}},
      {"a header that names no field is read as a row of its own first",
       "<table><tr><th>name<th>size<th>note<tr><td>libreoffice-core-nogui<td>98765432</table>",
       {"name  size  note", "", "name: libreoffice-core-nogui", "size: 98765432"}},
      {"a header holding more than text names nothing: its row is read as the others",
       "<table><tr><th><table><tr><td>x<td>y</table><th>size<tr><td>libreoffice-core-nogui"
       "<td>9876543210</table>",
       {"x  y  size", "", "libreoffice-core-nogui", "9876543210"}},
      {"in a table too wide, a bar of short links still stands on one line; a spacer takes no room",
       "<table><tr><td>[ &lt;&lt; ]<td>&nbsp;<td>[ &lt; ]<td>[ Up ]<td>[ &gt; ]<tr><td>aaaaaaaaaa"
       "<td>bbbbbbbbbb<td>cccccccccc<td>dddddddddd<td>e</table>",
       {"[ << ]  [ < ]  [ Up ]  [ > ]", "", "aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd",
        "e"}},
      {"unnamed fields of several lines are set apart",
       "<table><tr><td>aaaaaaaaaaaa<td><p>bbbbbbbbbbbb<p>c<td>dddddddddddd</table>",
       {"aaaaaaaaaaaa", "", "bbbbbbbbbbbb", "c", "", "dddddddddddd"}},
      {"a navigation bar stays on one line",
       "<table><tr><td><a href=a>Home</a><td>|<td><a href=b>Up</a></table>",
       {"Home  |  Up"}},
      {"a table in a list item takes the item's marker and margin",
       "<ul><li><table><tr><td>a<td>b</table></ul>",
       {"  * a  b"}},
      {"an unclosed table is laid out at the end", "A<table><tr><td>a<td>b", {"A", "", "a  b"}},
      {"a table of one column: an empty row takes no room, rows of several lines are set apart, "
       "a table of one column inside too",
       "<table><tr><th>Head<tr><td>one<tr><td><tr><td>a cell of many words that wraps onto "
       "lines<tr><td><table><tr><td>in<tr><td>nested and long enough to wrap in its cell</table>"
       "</table>",
       {"              Head", "", "one", "", "a cell of many words that wraps", "onto lines", "",
        "in", "", "nested and long enough to wrap", "in its cell"}},
  };
}

TEST(BlockLayoutTest, LaysTablesOutInAlignedColumns) {
  CheckLayout(TableCases());
}

// A converter keeps its tables' storage from one document to the next: what a
// table left there (headers, spans, nested tables, wider cells) must not show in
// the next, whichever comes first.
TEST(BlockLayoutTest, TablesReadBeforeLeaveNoTrace) {
  std::vector<LayoutCase> cases = TableCases();
  TestHost host(32);
  // One converter serves both rounds; making it inside the loop would give each case new storage
  // and leave the test with nothing to find. The host's length of 32 must equal Layout's default,
  // for which the lines were written.
  Converter converter(host, {.mode = TextMode::kUtf8});
  for (int round = 0; round < 2; ++round) {
    for (const LayoutCase& c : cases) {
      // The lines are compared before the next document is loaded into the same converter.
      converter.ScanDocument(converter.Load(c.html));
      EXPECT_EQ(LinesOf(converter), c.lines) << c.what << " (round " << round << ")";
    }
    // Turning the order round gives a table a different predecessor: a case that followed its
    // upper neighbour in the first round follows its lower one in the second. The last case of the
    // first round is also run twice in a row.
    std::reverse(cases.begin(), cases.end());
  }
}

TEST(BlockLayoutTest, ImpliesEndTagsAsHtmlDoes) {
  const std::pair<const char*, const char*> kSame[] = {
      {"<p>a<p>b<ul><li>c<li>d</ul>", "<p>a</p><p>b</p><ul><li>c</li><li>d</li></ul>"},
      {"<dl><dt>t<dd>d<dt>u<dd>e</dl>", "<dl><dt>t</dt><dd>d</dd><dt>u</dt><dd>e</dd></dl>"},
      {"<table><tr><th>h<td>a<tr><td>b<td>c</table>",
       "<table><tr><th>h</th><td>a</td></tr><tr><td>b</td><td>c</td></tr></table>"},
      {"<ul><li>a<ul><li>b</ul>c</ul>d", "<ul><li>a<ul><li>b</li></ul>c</li></ul>d"},
  };
  // Comparing two conversions keeps this test independent of how blocks look: the page with its
  // end tags left out must give the same lines as the one that writes them, whatever those are.
  for (const auto& [open, closed] : kSame) EXPECT_EQ(Layout(open), Layout(closed)) << open;
}

// The capital letters of `text`, sorted: the words of the pages below are capitals.
std::string Letters(std::string_view text) {
  // Sorting gives up the order of the words but keeps their number, so wrapping and the layout of
  // cells make no difference while a lost or doubled letter does. "CELL A" and "A CELL" both give
  // "ACELL" sorted, "ACELL" being five letters: A, C, E, L, L.
  std::string letters;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') letters.push_back(c);
  }
  std::ranges::sort(letters);
  return letters;
}

std::string Repeat(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

TEST(BlockLayoutTest, HostilePagesKeepEveryWordWithinTheLength) {
  // Markup must be written in small letters here, because Letters also reads the page's source: a
  // tag such as LI in capitals would count as text. For the same reason the pages have no list
  // with type=A, whose markers would add capitals to the output. The numbers of ordered lists do
  // no harm.
  const std::string kPages[] = {
      "<table>" + Repeat("<tr><td>R<td>CELL TEXT", 2000) + "</table>",
      "<table><tr>" + Repeat("<td>C", 500) + "<tr>" + Repeat("<td>D", 500) + "</table>",
      "<table><tr><td>" + Repeat("WORD ", 20000) + "<td>" + std::string(100000, 'X') + "</table>",
      Repeat("<table><tr><td>A", 1000) + "DEEP" + Repeat("</table>", 1000),
      Repeat("<ul><li>I", 1000) + "DEEP" + Repeat("</ul>", 1000),
      Repeat("<ol reversed><li>I<dl><dd>D<blockquote>Q", 300),
      "<table><tr><td colspan=100000>A<td>B<tr><td rowspan=0>C<td rowspan=-3>D<td>E</table>",
      "<table><tr>" + Repeat("<td colspan=1000>X", 5000) + "</table>",
      "<pre>" + Repeat("ABC DEF ", 50000) + "</pre>",
      "<pre>" + std::string(409590, 'P'),
      "<table><tr><td>A<td>B<ul><li>C",
      "<ol start=99999999999><li>A<li>B</ol><ol start=-5><li>C",
      Repeat("<q><sup>X<b>Y <del>", 20000) + "MID" + Repeat("</del></b></sup></q>Z ", 20000),
  };
  // Each page is laid out at a narrow, a middling and a wide length, since the same table may fit
  // its columns at one of them and fall apart into records at another.
  for (int length : {32, 79, 250}) {
    for (const std::string& page : kPages) {
      TestHost host(length);
      Converter converter(host, {.mode = TextMode::kUtf8});
      converter.ScanDocument(converter.Load(page));
      const OutputLines& lines = converter.Lines();
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // The limit is in display columns and not bytes: a curly quotation mark is three bytes but
        // one column. ASSERT stops at the first line too long, which spares a report for each of
        // thousands of lines, and the message quotes just the start of a page that may be hundreds
        // of thousands of bytes.
        ASSERT_LE(DisplayColumns(lines[i]), static_cast<std::size_t>(length)) << page.substr(0, 60);
      }
      // The whole output is compared at once, so this finds both words dropped and words put out
      // twice.
      EXPECT_EQ(Letters(lines.Bytes()), Letters(page)) << page.substr(0, 60);
    }
  }
}

}  // namespace
}  // namespace plaindoc::testing
