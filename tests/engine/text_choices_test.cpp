// The UTF-8 mode's choices of what it writes: marks, wrapping and link targets.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/test_host.h"

namespace plaindoc::testing {
namespace {

// Fixes the UTF-8 mode, so a test names just the choices that differ from their defaults. The
// length of 40 is short on purpose: a paragraph of 67 columns, as in the wrapping test, would need
// a second line.
std::vector<std::string> ConvertWith(std::string_view html, TextChoices choices,
                                     int line_length = 40) {
  return Convert(html, line_length, {.mode = TextMode::kUtf8, .text = choices});
}

TEST(TextChoices, BareTextHasNoMarksButKeepsItsLines) {
  const std::string_view html =
      "<title>Page</title><h1>Head <em>one</em></h1><h3>Sub</h3>"
      "<p>Some <b>bold</b>, <i>slanted</i> and <strong>strong</strong> words.</p>"
      "<ul><li>first</li><li>second</li></ul><table><tr><td>a</td><td>b</td></tr>"
      "<tr><td>c</td><td>d</td></tr></table>";
  // Bullets, the indent of list items and the two spaces between cells are layout, not marks, so
  // they stay. The bare paragraph is 36 columns and fits in 40.
  EXPECT_TRUE(
      SameLines(ConvertWith(html, {.marks = false}),
                {"Page", "", "Head one", "", "Sub", "", "Some bold, slanted and strong words.", "",
                 "  * first", "  * second", "", "a  b", "c  d"}));
  // The marks are there by default.
  const std::vector<std::string> marked = ConvertWith(html, {});
  // Index 2 is the heading, after the title and an empty line. The paragraph is not compared here:
  // with its marks it grows from 36 to 42 columns and no longer fits one line of 40.
  EXPECT_EQ(marked[2], "-===Head *one*===-");
}

TEST(TextChoices, UnwrappedParagraphsTakeALineEach) {
  const std::string long_text(120, 'x');
  // Each block is wider than 40 columns: the paragraph has 67, the quotation 58 with its margin of
  // 4, the preformatted text 120 and the table row 55.
  const std::string html = "<p>" + std::string(30, 'a') + " " + std::string(30, 'b') +
                           " words</p><blockquote>" + std::string(50, 'q') +
                           " end</blockquote><pre>" + long_text + "</pre><table><tr><td>" +
                           std::string(45, 'c') + " cell</td><td>two</td></tr></table>";
  const std::vector<std::string> lines = ConvertWith(html, {.wrap = false});
  // The 120 letters give three lines of 39 with the marker in column 40, which uses 117 of them
  // and leaves "xxx" for a fourth, unmarked line.
  EXPECT_TRUE(SameLines(lines, {std::string(30, 'a') + " " + std::string(30, 'b') + " words", "",
                                "    " + std::string(50, 'q') + " end", "",
                                // A preformatted line is still cut at the line length, marked.
                                std::string(39, 'x') + "\u21A9", std::string(39, 'x') + "\u21A9",
                                std::string(39, 'x') + "\u21A9", "xxx", "",
                                // A table takes its natural width.
                                std::string(45, 'c') + " cell  two"}))
      << VisibleLines(lines);
}

TEST(TextChoices, LinkTargetsInlineAtTheEndOrNone) {
  const std::string_view html =
      "<p>See <a href=\"https://a.example/x\">the first</a> then "
      "<a href=\"https://b.example/\">the second</a> and "
      "<a href=\"https://a.example/x\">the first again</a> so "
      "<a href=\"https://c.example/\">https://c.example/</a> says itself.</p>";
  struct Case {
    LinkTargets links;
    std::vector<std::string> lines;
  };
  // The first target occurs twice: inline it is repeated, while at the end both links share number
  // 1 and the list has it once. The fourth link's label equals its target, so it gets neither a
  // target nor a number.
  const Case cases[] = {
      {LinkTargets::kInline,
       {"See the first [https://a.example/x] then the second [https://b.example/] and the "
        "first again [https://a.example/x] so https://c.example/ says itself."}},
      {LinkTargets::kEnd,
       {"See the first [1] then the second [2] and the first again [1] so https://c.example/ "
        "says itself.",
        "", "[1] https://a.example/x", "[2] https://b.example/"}},
      {LinkTargets::kNone,
       {"See the first then the second and the first again so https://c.example/ says "
        "itself."}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameLines(ConvertWith(html, {.wrap = false, .links = c.links}), c.lines))
        << static_cast<int>(c.links);
  }
  // Numbers start again with each document.
  TestHost host(79);
  // The same converter takes both documents, so a count or list carried over would show as [2] or
  // as an extra line.
  Converter converter(host, {.mode = TextMode::kUtf8, .text = {.links = LinkTargets::kEnd}});
  for (int i = 0; i < 2; ++i) {
    converter.ScanDocument(converter.Load("<a href=\"https://d.example/\">d</a>"));
    EXPECT_TRUE(SameLines(LinesOf(converter), {"d [1]", "", "[1] https://d.example/"}));
  }
}

TEST(TextChoices, LeaveTheEightBitModeAsItIs) {
  const std::string_view html =
      "<h1>Head <em>x</em></h1><p>A <a href=\"http://a.example/\">link</a> in a paragraph long "
      "enough to wrap somewhere.</p>";
  const std::vector<std::string> plain = Convert(html, 40);
  EngineOptions options;
  // The page has marks, a link and a paragraph that wraps at 40, so a choice that leaked into this
  // mode would change its lines.
  options.text = {.main_content = true, .marks = false, .wrap = false, .links = LinkTargets::kNone};
  EXPECT_TRUE(SameLines(Convert(html, 40, options), plain));
}

}  // namespace
}  // namespace plaindoc::testing
