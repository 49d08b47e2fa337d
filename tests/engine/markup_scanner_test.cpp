/*
 * Feeds small HTML pages to a converter with default options and checks the lines it writes and
 * the positions it reports. Load takes the page, ScanDocument walks it step by step, and after
 * each step the host hears the next position and may change the line length or ask for a cancel.
 * Text gathers in CurrentLine until a break, the line length or the end of the scan writes it out.
 * Whether the last byte was a space and whether a preformatted block is open carry over from step
 * to step, so many cases turn on what came before a tag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

// A tag does not reset the memory of a written space, so blanks on both sides of it count as one
// run. In the last case the space after "a" is written, the tag adds its star, and the line break
// and blank behind it are dropped, which gives "a *b".
TEST(MarkupScanner, CollapsesWhiteSpaceOutsidePreformattedText) {
  ExpectConversions({
      {"runs of spaces and line breaks become one space; a tab is a plain byte",
       "one  two\r\n\r\nthree\tfour",
       {"one two three\tfour"},
       32},
      {"a leading line break gives a leading space", "\r\nHello", {" Hello"}},
      {"a leading space stays", " Hello", {" Hello"}},
      {"text without markup is flushed at the end", "Hello world", {"Hello world"}},
      {"an empty file has no output", "", {}},
      {"a line break after a tag is a space when the byte before the tag was not",
       "end.<p>\r\nNext",
       {"end.", " Next"}},
      {"a line break after a tag is dropped when a space came before the tag",
       "end. <p>\r\nNext",
       {"end. ", "Next"}},
      {"a tag between two spaces does not clear the first one",
       "one <b> two</b> three",
       {"one _two_ three"}},
      {"a run of blanks after a written space with only a tag between disappears",
       "a <i>\r\n b",
       {"a *b"}},
  });
}

// In the wrapping case the 40 x's offer no blank to break at, so 32 of them fill the first line
// and the other 8 share the second with " y".
TEST(MarkupScanner, KeepsSpacesAndEndsLinesInsidePreformattedText) {
  ExpectConversions({
      {"spaces stay, CR LF ends the line, a blank line is not reproduced",
       "<pre>a  b\r\n\r\nc</pre>",
       {"a  b", "c"}},
      {"LF LF and CR CR behave like CR LF", "<pre>a\n\nb\r\rc\n\rd</pre>", {"a", "b", "c", "d"}},
      {"preformatted lines are wrapped like any other",
       "<pre>" + Rep(40, 'x') + " y</pre>",
       {Rep(32, 'x'), "xxxxxxxx y"},
       32},
      {"a space inside does not set LastWasSpace for the space after the block",
       "a<pre> </pre> c",
       {"a", " ", " c"}},
      {"any other byte inside clears LastWasSpace", "x <pre>z</pre> y", {"x ", "z", " y"}},
      {"spaces inside are written although a space came before the block",
       "a <pre>  \r\n</pre> b",
       {"a ", "  ", "b"}},
      {"markup and references are handled as outside",
       "<pre><b>x</b> &amp; &lt;i&gt;</pre>",
       {"_x_ & <i>"}},
  });
}

// The byte after '<' is taken unseen and the next '>' ends the tag, whatever quotes or comments
// are open. In the case with '<>' before a bold x, one tag therefore runs from the first '<'
// through the bold start tag. Only the bold end tag is left to write a mark, hence "a x_ y".
TEST(MarkupScanner, CollectsTagsUpToTheNextClosingBracket) {
  ExpectConversions({
      {"line breaks inside a tag become one space", "<a\r\nhref=\"http:x\">L</a>", {"L [http:x] "}},
      {"a run of CR and LF is one space", "<a\r\n\n\r\r\nhref=\"http:x\">L</a>", {"L [http:x] "}},
      {"a space before a line break gives two spaces, so no link",
       "<a \r\nhref=\"http:x\">L</a>",
       {"L"}},
      {"a line break inside a quoted value is a space too",
       "<a href=\"http:\r\n\r\nx\">L</a>",
       {"L [http: x] "}},
      {"a tag text that begins with a space matches nothing", "<\r\np>x", {"x"}},
      {"upper-case tags match", "<H1>x</H1>", {"-===x===-"}},
      {"with attributes or at the end of the data alike",
       "A<STRONG class=\"s\">B</STRONG>",
       {"A_B_"}},
      {"line breaks among the first bytes of a long tag", "A<TD\r\n  class=\"wide\">B", {"A  B"}},
      {"a line break past the first bytes is not looked at", "A<strong class=\"a\nb\">B", {"A_B"}},
      {"the raw tag text keeps its case",
       "<A HREF=\"FTP://SRV/FILE\">L</A>",
       {"L [FTP://SRV/FILE] "}},
      {"the byte after '<' belongs to the tag even when it is '>'", "a<>>b", {"ab"}},
      {"so '<>' runs to the next '>' and swallows a bold tag", "a <> b <b>x</b> y", {"a x_ y"}},
      {"a '>' inside quotes ends the tag", "<a href=\"x>y\">L</a>", {"y\">L"}},
      {"a '>' inside a comment ends the tag", "<!-- a > b -->x", {" b -->x"}},
      {"a stray '>' and ';' are plain bytes", "a;b>c", {"a;b>c"}},
      {"an unclosed tag at the end is dropped", "abc <b", {"abc "}},
      {"an unclosed break tag does not break", "x<p", {"x"}},
      {"a '<' as the last byte is dropped", "x<", {"x"}},
  });
}

TEST(MarkupScanner, PassesEveryOtherByteThroughUnchanged) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    // Left out are the two bytes that open a tag or a reference and the three that count as white
    // space, so 256 - 5 = 251 bytes remain.
    if (b != '<' && b != '&' && b != ' ' && b != '\r' && b != '\n') bytes += static_cast<char>(b);
  }
  ASSERT_EQ(bytes.size(), 251u);
  // Without a space there is nowhere to wrap, so the cut falls at exactly 250 bytes and the last
  // byte gets a line of its own.
  EXPECT_TRUE(SameLines(Convert(bytes, 250), {bytes.substr(0, 250), bytes.substr(250)}));
}

TEST(MarkupScanner, ReportsTheNextPositionAfterEveryStep) {
  struct Case {
    const char* comment;
    std::string html;
    std::vector<std::int32_t> progress;
  };
  // Positions count from 1 and name the byte to be read next. In the first case "a" reports 2, the
  // three-byte tag starting at 3 reports 6, and the five-byte reference starting at 7 reports 12.
  // Data that ends inside a link's end tag is the exception: those 21 bytes report 23, not 22.
  const Case cases[] = {
      {"bytes, a tag and a reference are one step each", "ab<b>c&amp;d", {2, 3, 6, 7, 12, 13}},
      {"CR LF inside a preformatted block is one step", "<pre>a\r\nb", {6, 7, 9, 10}},
      {"so is LF LF", "<pre>a\n\nb", {6, 7, 9, 10}},
      {"but CR CR is two", "<pre>a\r\rb", {6, 7, 8, 9, 10}},
      {"a CR as the last byte looks no further", "<pre>a\r", {6, 7, 8}},
      {"a rendered link takes its label and end tag in its step",
       "<a href=\"http:x\">L</a>z",
       {23, 24}},
      {"an end tag that ends the data leaves the scan one past it",
       "<a href=\"http:x\">L</a",
       {23}},
      {"an unclosed tag takes the rest of the data", "ab<cd", {2, 3, 6}},
      {"an ampersand as the last byte", "x&", {2, 3}},
      {"no step for an empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comment) + ": \"" + Visible(c.html) + "\"");
    TestHost host;
    Converter converter(host);
    converter.ScanDocument(converter.Load(c.html));
    EXPECT_EQ(host.progress, c.progress);
  }
}

TEST(MarkupScanner, CancelEndsTheScanAfterTheStepAndFlushesThePendingText) {
  struct Case {
    const char* comment;
    std::string html;
    std::size_t cancel_after_step;
    std::vector<std::string> lines;
  };
  // The number counts steps, not bytes: in the second case five letters, the break tag, "s" and
  // "e" make 8, so "se" is what the cancel finds pending.
  const Case cases[] = {
      {"pending text is written", "abc def", 2, {"ab"}},
      {"lines already written stay, then the pending text", "first<br>second", 8, {"first", "se"}},
      {"a cancel right after a preformatted line break", "<pre>a\r\nb", 3, {"a"}},
      {"a cancel after an item flushes its mark", "<ul><li>x", 2, {"", "  + "}},
      {"a cancel after the last step changes nothing", "a<br>b", 3, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comment) + ": \"" + Visible(c.html) + "\"");
    TestHost host(32);
    host.on_progress = [&](std::int32_t) {
      // The current step is already in the host's list here, so the cancel falls right after the
      // step with that number.
      if (host.progress.size() == c.cancel_after_step) host.cancel = true;
    };
    Converter converter(host);
    converter.ScanDocument(converter.Load(c.html));
    // An equal count shows that no further step ran once the cancel was seen.
    EXPECT_EQ(host.progress.size(), c.cancel_after_step);
    EXPECT_TRUE(SameLines(LinesOf(converter), c.lines));
    EXPECT_TRUE(converter.State().CurrentLine.empty());
  }
}

TEST(MarkupScanner, NeverReadsPastTheData) {
  struct Case {
    const char* comment;
    std::string html;
    std::string leftovers;
    std::vector<std::string> lines;
  };
  // Each leftover would complete the markup if it were read: "x&#6" followed by "5;" would be a
  // whole reference. Cut off at the end of the data, the reference loses its ampersand and the
  // rest stays as text.
  const Case cases[] = {
      {"a '<' as the last byte", "x<", "br>", {"x"}},
      {"an unclosed tag", "x<b", ">", {"x"}},
      {"an '&' as the last byte", "x&", "amp;", {"x"}},
      {"an '&' before a leftover '&'", "x&", "&", {"x"}},
      {"an '&' before a leftover blank", "x&", " ", {"x"}},
      {"a reference cut off by the end", "x&am", "p;", {"xam"}},
      {"a numeric reference cut off by the end", "x&#6", "5;", {"x#6"}},
      {"a link whose end tag lies after the data", "<a href=\"http:x\">L", "</a>", {"L"}},
      {"a link whose end tag is cut by the end", "<a href=\"http:x\">L</", "a>", {"L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comment) + ": \"" + Visible(c.html) + "\"");
    EXPECT_TRUE(SameLines(ConvertOverLeftovers(c.html, c.leftovers), c.lines));
  }
}

TEST(MarkupScanner, WrapsAtTheLineLengthInForceAtEachStep) {
  TestHost host(32);
  Converter converter(host);
  // After step 33 the first line has been cut; the new length applies from then on.
  host.on_progress = [&](std::int32_t q) {
    // Position 34 is reported after the 33rd byte, the first that no longer fits in 32 columns.
    // The 100 bytes thus split into 32, 40 and 28.
    if (q == 34) host.line_length = 40;
  };
  converter.ScanDocument(converter.Load(Rep(100, 'a')));
  EXPECT_TRUE(SameLines(LinesOf(converter), {Rep(32, 'a'), Rep(40, 'a'), Rep(28, 'a')}));
}

TEST(MarkupScanner, StartsEveryFileAfresh) {
  TestHost host;
  Converter converter(host);
  // Leaves a written space, an open list, centring and a preformatted block behind.
  converter.ScanDocument(converter.Load("x <ol><center><pre>"));
  // Makes sure the first page really left a block open; otherwise the second scan would prove
  // nothing.
  ASSERT_TRUE(converter.State().InPre);

  converter.ScanDocument(converter.Load(" a  b<li>c"));
  // Each leftover would show: a remembered space would drop the leading blank, an open block would
  // keep both blanks after "a", and an open list or centring would change the item's line.
  EXPECT_TRUE(SameLines(LinesOf(converter), {" a b", "+ c"}));
  EXPECT_TRUE(converter.State().CurrentLine.empty());
}

}  // namespace
}  // namespace plaindoc::testing
