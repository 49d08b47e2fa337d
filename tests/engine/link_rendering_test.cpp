/*
 * Checks how a link becomes its label followed by the target in brackets, or falls back to
 * ordinary text when its target or end tag does not qualify. Tables of pages and expected lines
 * cover schemes, label copying and spacing in whole conversions. Two later tests hold a Converter
 * themselves: one calls RenderLink on a single start tag to see the position returned and the text
 * left pending, the other runs several files through the same object, where no end tag found
 * earlier may carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scanner/ascii.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

// The scheme decides how much of the target is shown: "mailto:" is cut off, and so is "news:"
// unless a slash follows it. In "news:comp.misc" the sixth character is "c", which leaves
// "comp.misc"; in "news:/group" it is "/", so the target stays whole.
TEST(LinkRendering, ShowsTheTargetOfTheSixSchemes) {
  ExpectConversions({
      {"http", "<a href=\"http://x.org/\">Home</a>", {"Home [http://x.org/] "}},
      {"ftp", "<a href=\"ftp://srv/f\">F</a>", {"F [ftp://srv/f] "}},
      {"gopher", "<a href=\"gopher://srv\">G</a>", {"G [gopher://srv] "}},
      {"telnet", "<a href=\"telnet://srv\">T</a>", {"T [telnet://srv] "}},
      {"mailto shows only the address",
       "<a href=\"mailto:me@x.org\">Mail</a>",
       {"Mail [me@x.org] "}},
      {"news shows only the group", "<a href=\"news:comp.misc\">Group</a>", {"Group [comp.misc] "}},
      {"news with a slash after the colon is shown whole",
       "<a href=\"news://srv/group\">G</a>",
       {"G [news://srv/group] "}},
      {"news with one slash after the colon is shown whole",
       "<a href=\"news:/group\">G</a>",
       {"G [news:/group] "}},
      {"a slash as the sixth character is enough", "<a href=\"news:/\">G</a>", {"G [news:/] "}},
      {"a bare news: shows an empty target", "<a href=\"news:\">G</a>", {"G [] "}},
      {"schemes match in any case and the target keeps its case",
       "<A HREF=\"FTP://SRV/FILE\">L</A>",
       {"L [FTP://SRV/FILE] "}},
      {"the mailto cut on a target in capitals",
       "<a href=\"MAILTO:Me@X.Org\">M</a>",
       {"M [Me@X.Org] "}},
      {"the news cut on a target in capitals",
       "<a href=\"NEWS:Comp.Misc\">N</a>",
       {"N [Comp.Misc] "}},
      {"a space before the equals sign", "<a href =\"http:x\">L</a>", {"L [http:x] "}},
      {"a space after the equals sign", "<a href= \"http:x\">L</a>", {"L [http:x] "}},
      {"the target is the first double-quoted value",
       "<a href=\"http:x\" title=\"y\">L</a>",
       {"L [http:x] "}},
      {"even when it belongs to another attribute",
       "<a href=page.html title=\"ftp://srv/f\">L</a>",
       {"L [ftp://srv/f] "}},
  });
}

// A link that fails the scheme or end-tag check adds nothing of its own, and its label goes
// through the usual conversion. That is why bold text gets its underscores here, while markup in a
// shown link's label is copied as it stands.
TEST(LinkRendering, LeavesOtherLinksToTheOrdinaryConversion) {
  ExpectConversions({
      {"https is not http:", "<a href=\"https://x.org/\">L</a>", {"L"}},
      {"a relative target", "<a href=\"page.html\">L <b>bold</b></a>", {"L _bold_"}},
      {"a fragment target", "<a href=\"#top\">L</a>", {"L"}},
      {"an unquoted target", "<a href=http://x.org/>L</a>", {"L"}},
      {"a single-quoted target", "<a href='http://x.org/'>L</a>", {"L"}},
      {"an empty target", "<a href=\"\">L</a>", {"L"}},
      {"the first quoted value decides", "<a href=\"page.html\" title=\"http:x\">L</a>", {"L"}},
      {"a scheme without its colon", "<a href=\"http//x\">L</a>", {"L"}},
      {"a scheme cut short", "<a href=\"mailto\">L</a>", {"L"}},
      {"no end tag: the label and what follows stay text",
       "<a href=\"http:x\">L <b>bold</b>",
       {"L _bold_"}},
  });
}

// The label ends at the first "</a" in either case, and one more byte is taken whatever it is: in
// "</address>" that is the "d", which leaves "dress>" as text. In the case of 32 columns "one two
// three four five six" is 27 long and " seven" would make it 33, so the line breaks there.
TEST(LinkRendering, CopiesTheLabelUpToTheFirstEndTagUnchanged) {
  ExpectConversions({
      {"an empty label", "<a href=\"http:x\"></a>", {" [http:x] "}},
      {"markup in the label is copied, not acted on",
       "<a href=\"http:x\"><img src=\"i.gif\"></a>",
       {"<img src=\"i.gif\"> [http:x] "}},
      {"an item or heading in the label writes no line",
       "<ul><a href=\"http:x\"><li>Item<h1>H</a>",
       {"<li>Item<h1>H [http:x] "}},
      {"references in label and target are not decoded",
       "<a href=\"http:x?a=1&amp;b=2\">A &amp; B</a>",
       {"A &amp; B [http:x?a=1&amp;b=2] "}},
      {"blanks in the label are not collapsed",
       "<a href=\"http:x\">a  b\r\nc</a>",
       {"a  b\r\nc [http:x] "}},
      {"an end tag in capitals", "<a href=\"http:x\">L</A>z", {"L [http:x] z"}},
      {"the step ends at the byte after '</a', so a '>' later is text",
       "<a href=\"http:x\">L</a >z",
       {"L [http:x] >z"}},
      {"an end tag of another element that begins with a",
       "<a href=\"http:x\">L</address>M</a>",
       {"L [http:x] dress>M"}},
      {"other end tags do not end the label",
       "<a href=\"http:x\">a</b>c</a>",
       {"a</b>c [http:x] "}},
      {"the search starts after the start tag",
       "<a href=\"http:x\" title=\"</a\">L</a>",
       {"L [http:x] "}},
      {"an unclosed link takes a later link as its label",
       "<a href=\"http:1\">A<a href=\"http:2\">B</a>",
       {"A<a href=\"http:2\">B [http:1] "}},
      {"links one after another", "<a href=\"x\">A</a><a href=\"http:2\">B</a>", {"AB [http:2] "}},
      {"a long label is wrapped by the scanner",
       "<a href=\"http://example.org/\">one two three four five six seven eight</a>",
       {"one two three four five six", "seven eight", "[http://example.org/] "},
       32},
  });
}

// The link's own text ends in a space, but the flag does not record it. After "x " the flag is
// already set and the space behind the link is dropped; after "x" it is clear, so that space is
// written as well and two stand before "z".
TEST(LinkRendering, LeavesLastWasSpaceAsItWasBeforeTheLink) {
  ExpectConversions({
      {"a space before the link drops the space after it",
       "x <a href=\"http:y\">L</a> z",
       {"x L [http:y] z"}},
      {"otherwise the space after it is a second space",
       "x<a href=\"http:y\">L</a> z",
       {"xL [http:y]  z"}},
      {"inside a preformatted block the space is always written",
       "<pre>x <a href=\"http:y\">L</a> z</pre>",
       {"x L [http:y]  z"}},
      {"two links separated by a space",
       "<a href=\"http:1\">A</a> <a href=\"http:2\">B</a>",
       {"A [http:1]  B [http:2] "}},
  });
}

TEST(LinkRendering, ReturnsTheLastPositionItConsumed) {
  struct Case {
    const char* comment;
    std::string html;  // begins with the link's start tag
    Pos expected;      // counted from the start of html
    std::string appended;
  };
  // With target "http:x" the start tag's ">" is at 16, the label at 17 and "</a" at 18 to 20, so a
  // finished link returns 21 even where the data ends at 20. A link left to the ordinary
  // conversion returns its own start tag's ">", so the label is still to be read.
  const Case cases[] = {
      {"the end tag's '>'", "<a href=\"http:x\">L</a>z", 21, "L [http:x] "},
      {"the byte after '</a', whatever it is", "<a href=\"http:x\">L</a >", 21, "L [http:x] "},
      {"one past the data when '</a' ends it", "<a href=\"http:x\">L</a", 21, "L [http:x] "},
      {"the start tag's '>' for a failed scheme", "<a href=\"page\">L</a>", 14, ""},
      {"the start tag's '>' when no end tag follows", "<a href=\"http:x\">L", 16, ""},
      {"an end tag cut by the end of the data is none", "<a href=\"http:x\">L</", 16, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comment) + ": \"" + Visible(c.html) + "\"");
    TestHost host;
    Converter converter(host);
    std::string file;
    const Pos start = LoadForRules(converter, host, c.html, file);
    const std::size_t close = c.html.find('>');
    const std::string raw = c.html.substr(1, close - 1);
    // RenderLink takes the tag's text twice, in lower case and as written. Lowering ASCII letters
    // in place keeps the length, so an offset in one copy fits the other.
    std::string lower = raw;
    for (char& ch : lower) ch = LowerAscii(ch);

    EXPECT_EQ(converter.RenderLink(lower, raw, start + static_cast<Pos>(close)),
              start + c.expected);
    // The link's text waits in CurrentLine and no line is written yet; a link that is refused must
    // leave it empty.
    EXPECT_EQ(converter.State().CurrentLine, c.appended);
    EXPECT_TRUE(converter.Lines().empty());
  }
}

// The third file has no end tag, though the two before it did. An end-tag position kept from
// either would give it a target, where plain "L" is expected.
TEST(LinkRendering, EachFileFindsItsOwnEndTags) {
  TestHost host;
  Converter converter(host);
  const struct {
    std::string html;
    std::vector<std::string> lines;
  } files[] = {
      {"<a href=\"http:x\">L</a>", {"L [http:x] "}},
      {"<a href=\"http:x\">Longer</a>", {"Longer [http:x] "}},
      {"<a href=\"http:x\">L", {"L"}},
      {"<a href=\"http:x\">Label</a>", {"Label [http:x] "}},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.html);
    converter.ScanDocument(converter.Load(file.html));
    EXPECT_TRUE(SameLines(LinesOf(converter), file.lines));
  }
}

}  // namespace
}  // namespace plaindoc::testing
