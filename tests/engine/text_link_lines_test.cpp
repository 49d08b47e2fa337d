// The UTF-8 mode's link targets in their lines: what follows a target (its
// punctuation, a word, a closing emphasis mark), and where a line breaks around
// one: a target moves on whole, in its block's margin, and leaves no empty line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

// A link whose target shows as `columns` columns, brackets included.
std::string LinkShowing(int columns, std::string_view label = "x") {
  // The address before the letters has 13 characters and the brackets add 2, hence the 15: for 30
  // columns, 15 letters are added. `columns` must be at least 15, or the count of letters would be
  // negative.
  const std::string target = "http://x.org/" + Rep(columns - 15, 't');
  return "<a href=\"" + target + "\">" + std::string(label) + "</a>";
}

// Must use the same address and the same 15 as LinkShowing, since it is the text expected for that
// link.
std::string Shown(int columns) {
  return "[http://x.org/" + Rep(columns - 15, 't') + "]";
}

TEST(TextLinkLines, PunctuationAndMarksMeetTheTarget) {
  // What follows a target decides the spacing. A word touching the link gets a space, so "A</a>b"
  // gives "] b", punctuation touching it gets none, and a blank already in the page is kept. A
  // closing emphasis mark is placed before the target, against the label: a blank between label
  // and mark moves behind the mark, and nested marks keep their order, as in "_*B*_". With an
  // empty label there is nothing to emphasise, so no marks are written.
  const TextCase cases[] = {
      {"punctuation leans on the target",
       "Mocha and <a href=\"http://chaijs.com/\">Chai</a>: and",
       {"Mocha and Chai [http://chaijs.com/]: and"}},
      {"... a closing quote and a full stop",
       "\"<a href=\"http://x/\">Q</a>\".",
       {"\"Q [http://x/]\"."}},
      {"... a CJK full stop",
       "<a href=\"http://x/\">\u30EA\u30F3\u30AF</a>\u3002\u6B21",
       {"\u30EA\u30F3\u30AF [http://x/]\u3002\u6B21"}},
      {"a word right after the target is set apart, a bullet too",
       "<a href=\"http://x/\">A</a>b<a href=\"http://y/\">C</a>\u2022D",
       {"A [http://x/] bC [http://y/] \u2022D"}},
      {"the page's own blank before punctuation stays",
       "<a href=\"http://x/\">A</a> .",
       {"A [http://x/] ."}},
      {"an emphasis mark closes before the target",
       "<i><a href=\"http://b.org/\">Blanket</a></i> is",
       {"*Blanket* [http://b.org/] is"}},
      {"... after a blank, two marks in order",
       "<b><i><a href=\"http://b.org/\">B</a> </i></b> is",
       {"_*B*_ [http://b.org/] is"}},
      {"... a label that ends in a blank",
       "<i><a href=\"http://b.org/\">Blanket </a></i> is",
       {"*Blanket* [http://b.org/] is"}},
      {"... one that opens after the target stays there",
       "<a href=\"http://b.org/\">B</a><i>is</i>",
       {"B [http://b.org/] *is*"}},
      {"... none around a target alone",
       "<i><a href=\"http://b.org/\"></a></i> is",
       {"[http://b.org/] is"}},
      {"a quotation after the target is set apart",
       "<a href=\"http://b.org/\">B</a><q>q</q>",
       {"B [http://b.org/] \u201Cq\u201D"}},
      {"... in a table cell",
       "<table><tr><td><i><a href=\"http://b.org/\">Blanket</a></i>, is</td></tr></table>",
       {"*Blanket* [http://b.org/], is"}},
      {"a line break after the target",
       "<a href=\"http://x/\">A</a> <br>B",
       {"A [http://x/]", "B"}},
  };
  ExpectTextConversions(cases);
}

TEST(TextLinkLines, BreaksAroundTargetsAtTheLinesEnd) {
  // At 32 columns, "One two three four" takes 18, so a target of 30 cannot follow it and moves on.
  // In a list the margin is 4, and 4 + 28 fills the line exactly. A target of 30 with its comma
  // needs 31, so its margin shrinks to 1. The bracketed address also shows as 30 and gets a margin
  // of 2, but ").[1]" would add 5 more and goes to the next line in the full margin. A target of
  // 40 is cut into 32 and 8.
  const std::vector<DocumentCase> cases = {
      {"a target that does not fit the rest of the line moves on whole",
       "<p>One two three " + LinkShowing(30, "four") + " five",
       {"One two three four", Shown(30), "five"},
       32},
      {"... with its punctuation",
       "<p>One two three " + LinkShowing(30, "four") + ", five",
       {"One two three four", Shown(30) + ",", "five"},
       32},
      {"... to the line's very last column, with no empty line after it",
       "<p>A " + LinkShowing(32) + " <br>B",
       {"A x", Shown(32), "B"},
       32},
      {"... in a list item's hanging indent",
       "<ul><li>Item " + LinkShowing(28) + " after</ul>",
       {"  * Item x", "    " + Shown(28), "    after"},
       32},
      {"... in a quote's margin, its punctuation too",
       "<blockquote>Quoted " + LinkShowing(27) + ".</blockquote>",
       {"    Quoted x", "    " + Shown(27) + "."},
       32},
      {"one wider than its block takes as little of the margin as it needs",
       "<ul><li>Item " + LinkShowing(30) + ", after</ul>",
       {"  * Item x", " " + Shown(30) + ",", "    after"},
       32},
      {"... only the target, its own brackets in it, not a bracketed word after it",
       "<ul><li>Item <a href=\"http://[::1]/" + Rep(15, 't') +
           "\">x</a>).<a href=\"#n1\">[1]</a></ul>",
       {"  * Item x", "  [http://[::1]/" + Rep(15, 't') + "]", "    ).[1]"},
       32},
      {"one as wide as the line leaves its punctuation to the next",
       "<p>A " + LinkShowing(32) + ", b",
       {"A x", Shown(32), ", b"},
       32},
      {"one wider than the line is cut",
       "<p>A " + LinkShowing(40) + " b",
       {"A x", Shown(40).substr(0, 32), Shown(40).substr(32) + " b"},
       32},
  };
  // The length is passed for each case, since where a target moves depends on it as much as on the
  // text.
  for (const DocumentCase& c : cases) {
    EXPECT_TRUE(SameLines(ConvertText(c.html, c.line_length), c.lines)) << c.comment;
  }
}

TEST(TextLinkLines, AWordAtTheLastColumnBreaksAtTheSpaceAfterIt) {
  // The 32 letters fill the line, so the space after them would be column 33. It has to be used up
  // by the break: carried over, it would give an empty line before "b" in the first case, and in
  // the second it would push 10 + 1 + 21 = 32 columns to 33 and wrap the last word.
  const std::vector<DocumentCase> cases = {
      {"no empty line after it", "<p>" + Rep(32, 'a') + " <br>b", {Rep(32, 'a'), "b"}, 32},
      {"the next line has all its columns",
       "<p>" + Rep(32, 'a') + " " + Rep(10, 'b') + " " + Rep(21, 'c'),
       {Rep(32, 'a'), Rep(10, 'b') + " " + Rep(21, 'c')},
       32},
  };
  for (const DocumentCase& c : cases) {
    EXPECT_TRUE(SameLines(ConvertText(c.html, c.line_length), c.lines)) << c.comment;
  }
}

}  // namespace
}  // namespace plaindoc::testing
