#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

struct TagCase {
  std::string tag;
  std::vector<std::string> lines;  // of "A<tag>B" at line length 79
};

const std::vector<std::string> kJoined = {"AB"};
const std::vector<std::string> kEmphasis = {"A*B"};
const std::vector<std::string> kStrong = {"A_B"};
const std::vector<std::string> kBroken = {"A", "B"};

const TagCase kTagCases[] = {
    // Table cells add two spaces, opening and closing alike.
    {"td", {"A  B"}},
    {"/td", {"A  B"}},
    // Headings flush what is pending and start a decorated line...
    {"h1", {"A", "-===B"}},
    {"h2", {"A", "-==B"}},
    {"h3", {"A", "-=B"}},
    {"h4", {"A", "-B"}},
    // ... and their closing tags end it.
    {"/h1", {"A===-", "B"}},
    {"/h2", {"A==-", "B"}},
    {"/h3", {"A=-", "B"}},
    {"/h4", {"A-", "B"}},
    // A title or centred block centres from the tag on; the final flush is centred.
    {"title", {"A", Rep(36, ' ') + "--===B"}},
    {"center", {"A", Rep(39, ' ') + "B"}},
    {"/title", {"A===--", "B"}},
    {"/center", kBroken},
    // "img" stands before "i".
    {"img", kJoined},
    {"em", kEmphasis},
    {"/em", kEmphasis},
    {"i", kEmphasis},
    {"/i", kEmphasis},
    {"dfn", kEmphasis},
    {"/dfn", kEmphasis},
    {"cite", kEmphasis},
    {"/cite", kEmphasis},
    // "pre" and "/pre" stand before "p" and "/p": a flush, not a break.
    {"pre", kBroken},
    {"/pre", kBroken},
    {"p", kBroken},
    {"br", kBroken},
    {"hr", {"A", Rep(79, '-'), "B"}},
    {"/p", kBroken},
    {"tr", kBroken},
    // "body" and "/body" stand before "b" and "/b".
    {"body", kJoined},
    {"/body", kJoined},
    {"strong", kStrong},
    {"/strong", kStrong},
    {"b", kStrong},
    {"/b", kStrong},
    // List levels change no text by themselves.
    {"ol", kJoined},
    {"ul", kJoined},
    {"dir", kJoined},
    {"/ul", kJoined},
    {"/ol", kJoined},
    {"/dir", kJoined},
    {"li", {"A", "+ B"}},
    // Attributes and longer names fall into the row of their prefix.
    {"h2 align=center", {"A", "-==B"}},
    {"img src=x.gif", kJoined},
    {"input type=text", kEmphasis},
    {"isindex", kEmphasis},
    {"iframe", kEmphasis},
    {"/img", kEmphasis},
    {"embed", kEmphasis},
    {"param", kBroken},
    {"body bgcolor=white", kJoined},
    {"base", kStrong},
    {"basefont", kStrong},
    {"big", kStrong},
    {"blink", kStrong},
    {"blockquote", kStrong},
    {"/blockquote", kStrong},
    {"/br", kStrong},
    {"link rel=stylesheet", {"A", "+ B"}},
    {"H1", {"A", "-===B"}},
    {"BR", kBroken},
    // Tags that match no row add nothing.
    {"h5", kJoined},
    {"/h6", kJoined},
    {"th", kJoined},
    {"/tr", kJoined},
    {"/li", kJoined},
    {"/a", kJoined},
    {"table", kJoined},
    {"div", kJoined},
    {"font", kJoined},
    {"span", kJoined},
    {"head", kJoined},
    {"html", kJoined},
    {"meta", kJoined},
    {"script", kJoined},
    {"style", kJoined},
    {"dl", kJoined},
    {"dt", kJoined},
    {"dd", kJoined},
    {"!DOCTYPE html", kJoined},
    {"!-- note --", kJoined},
    {" b", kJoined},
    // Shorter than every prefix it starts.
    {"h", kJoined},
    {"a", kJoined},
    {"a href", kJoined},
    // Not a link prefix: two spaces, or another attribute first.
    {"a  href=\"http:x\"", kJoined},
    {"a name=x href=\"http:x\"", kJoined},
};

TEST(TagRules, EachTagActsByTheFirstRuleItsTextBeginsWith) {
  for (const TagCase& c : kTagCases) {
    const std::string html = "A<" + c.tag + ">B";
    SCOPED_TRACE(html);
    TestHost host;
    Converter converter(host);
    converter.ScanDocument(converter.Load(html));
    EXPECT_TRUE(SameLines(LinesOf(converter), c.lines));
    // The tag's step ends at its own '>', so B is the next step.
    const auto b_at = static_cast<std::int32_t>(c.tag.size() + 4);
    EXPECT_EQ(host.progress, (std::vector<std::int32_t>{2, b_at, b_at + 1}));
  }
}

TEST(TagRules, NoTagChangesLastWasSpace) {
  for (const TagCase& c : kTagCases) {
    // Inside a preformatted block a space is always written.
    if (c.tag == "pre") continue;
    SCOPED_TRACE(c.tag);
    // The space before the tag is written, so the one after it must be dropped.
    EXPECT_TRUE(SameLines(Convert("A <" + c.tag + "> B"), Convert("A <" + c.tag + ">B")));
  }
}

struct UnflushedCase {
  const char* comment;
  std::string html;
  std::vector<std::string> written;  // by the steps, before the end-of-scan flush
  std::string pending;
  int line_length = 79;
};

void ExpectUnflushed(const std::vector<UnflushedCase>& cases) {
  for (const UnflushedCase& c : cases) {
    SCOPED_TRACE(std::string(c.comment) + ": \"" + Visible(c.html) + "\"");
    const Unflushed result = ConvertUnflushed(c.html, c.line_length);
    EXPECT_TRUE(SameLines(result.lines, c.written));
    EXPECT_EQ(result.pending, c.pending) << "expected \"" << Visible(c.pending) << "\", actual \""
                                         << Visible(result.pending) << "\"";
  }
}

TEST(TagRules, HeadingsAndTitlesFlushAndDecorate) {
  ExpectUnflushed({
      {"pending text goes first", "Intro<h1>Head</h1>", {"Intro", "-===Head===-"}, ""},
      {"no empty line when nothing is pending", "<h1>x</h1>", {"-===x===-"}, ""},
      {"closing tags are not matched to opening ones", "<h1>x</h3>", {"-===x=-"}, ""},
      {"an empty heading", "<h2></h2>", {"-====-"}, ""},
      {"h5 is no heading", "a<h5>b</h5>c", {}, "abc"},
      {"a title is centred", "<title>Doc</title>", {Rep(33, ' ') + "--===Doc===--"}, ""},
  });
}

TEST(TagRules, BreaksWriteALineEvenWhenNothingIsPending) {
  ExpectUnflushed({
      {"a closing and an opening paragraph", "A</p><p>B</p>", {"A", "", "B"}, ""},
      {"two line breaks", "A<br><br>B", {"A", ""}, "B"},
      {"a rule alone", "<hr>", {"", Rep(79, '-')}, ""},
      {"a rule after text has no empty line before it", "A<hr>", {"A", Rep(79, '-')}, ""},
      {"a rule is as long as the line length", "<hr>", {"", Rep(250, '-')}, "", 250},
      {"a table row", "<tr><td>a", {""}, "  a"},
      {"cells add two spaces on each side", "<td>a</td><td>b", {}, "  a    b"},
  });
}

TEST(TagRules, CentringIsOneFlagSetAndClearedByItsTags) {
  ExpectUnflushed({
      {"text before the block is not centred, the block's last line is",
       "Intro<center>Mid</center>",
       {"Intro", Rep(38, ' ') + "Mid"},
       ""},
      {"an empty line written by a break is centred too",
       "<center><br>x</center>",
       {Rep(39, ' '), Rep(39, ' ') + "x"},
       ""},
      {"a rule is full and gets no spaces",
       "<center><hr></center>",
       {Rep(39, ' '), Rep(79, '-')},
       ""},
      {"centring does not nest", "<center><center>a</center>b", {Rep(39, ' ') + "a"}, "b"},
      {"a closing center inside a title ends its centring",
       "<title>Long title</center> rest</title>",
       {Rep(32, ' ') + "--===Long title", " rest===--"},
       ""},
      {"a centred line cut at a space is centred on its own length",
       "<center>aaaa bbbb cccc dddd eeee ffff gggg</center>",
       {" aaaa bbbb cccc dddd eeee ffff", Rep(14, ' ') + "gggg"},
       "",
       32},
  });
}

TEST(TagRules, ListItemsAreIndentedByDepthAndNumberedPerLevel) {
  ExpectUnflushed({
      {"a bulleted list", "<ul><li>a<li>b</ul>", {"", "  + a"}, "  + b"},
      {"a bulleted list inside a numbered one",
       "<ol><li>x<ul><li>y</ul><li>z</ol>",
       {"", "  1. x", "    + y"},
       "  2. z"},
      {"each numbered level counts on its own",
       "<ol><ol><li>a<li>b</ol><li>c",
       {"", "    1. a", "    2. b"},
       "  1. c"},
      {"dir is a bulleted level", "<dir><li>a</dir><li>b", {"", "  + a"}, "+ b"},
      {"an item outside any list", "<li>", {""}, "+ "},
      {"an item writes the pending text", "A<li>", {"A"}, "+ "},
      {"an item with attributes", "<ol type=a><li>x", {""}, "  1. x"},
      {"a closing tag with no list open does nothing", "</ul><li>x", {""}, "+ x"},
      {"a closing tag of either kind closes a level", "<ul></ol><li>x", {""}, "+ x"},
      {"a pop ignores the kind of the level", "<ol><ul></ol><li>x", {""}, "  1. x"},
      {"a link element after a title starts an item",
       "<title>T</title><link rel=stylesheet>",
       {Rep(34, ' ') + "--===T===--", ""},
       "+ "},
  });
}

TEST(TagRules, OrderedListShowsNumbersUpTo254ThenBullets) {
  std::string html = "<ol>";
  for (int i = 0; i < 256; ++i) html += "<li>";
  std::vector<std::string> expected = {""};
  for (int n = 1; n <= 254; ++n) expected.push_back("  " + std::to_string(n) + ". ");
  expected.push_back("  + ");
  expected.push_back("  + ");

  TestHost host;
  Converter converter(host);
  converter.ScanDocument(converter.Load(html));
  EXPECT_TRUE(SameLines(LinesOf(converter), expected));
  EXPECT_EQ(converter.State().ListStack, "\xFF");
}

TEST(TagRules, DeepListsIndentTwoSpacesPerLevel) {
  struct Case {
    const char* open;
    int depth;
    std::string mark;
  };
  // Depths past 127 and 255 catch a depth or an indent kept in one byte.
  const Case cases[] = {
      {"<ul>", 127, "+ "},  {"<ul>", 128, "+ "},  {"<ul>", 200, "+ "},
      {"<ol>", 200, "1. "}, {"<ol>", 256, "1. "}, {"<dir>", 300, "+ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " x " + std::to_string(c.depth));
    TestHost host;
    Converter converter(host);
    std::string html;
    for (int i = 0; i < c.depth; ++i) html += c.open;
    html += "<li>";
    converter.Load(html);
    // Open the levels, then take the item directly so that no wrap cuts its indent.
    const std::int32_t item_at = static_cast<std::int32_t>(html.size() - 4);
    converter.ScanDocument(item_at);
    ASSERT_EQ(converter.State().ListStack.size(), static_cast<std::size_t>(c.depth));

    EXPECT_EQ(converter.ApplyTagRules("li", "li", item_at + 3), item_at + 3);
    EXPECT_TRUE(SameLines(LinesOf(converter), {""}));
    EXPECT_EQ(converter.State().CurrentLine, Rep(2 * c.depth, ' ') + c.mark);
  }
}

TEST(TagRules, PendingTextLongerThanANewLineLengthIsWrittenByEachRulesOwnSteps) {
  struct Case {
    const char* comment;
    std::string tag;
    std::vector<std::string> lines;
  };
  // 70 letters are pending when the line length drops from 79 to 32.
  const Case cases[] = {
      {"a break writes at most two lines and keeps the rest",
       "<br>b",
       {Rep(32, 'a'), Rep(32, 'a'), "aaaaaab"}},
      {"a rule drops what the break left",
       "<hr>b",
       {Rep(32, 'a'), Rep(32, 'a'), Rep(32, '-'), "b"}},
      {"an item writes one line and appends its mark to the rest",
       "<li>x",
       {Rep(32, 'a'), Rep(32, 'a'), "aaaaaa+ x"}},
      {"a heading flushes everything", "<h1>x", {Rep(32, 'a'), Rep(32, 'a'), "aaaaaa", "-===x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    TestHost host(79);
    host.on_progress = [&](std::int32_t q) {
      if (q == 71) host.line_length = 32;
    };
    Converter converter(host);
    converter.ScanDocument(converter.Load(Rep(70, 'a') + c.tag));
    EXPECT_TRUE(SameLines(LinesOf(converter), c.lines));
  }
}

}  // namespace
}  // namespace plaindoc::testing
