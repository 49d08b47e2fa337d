#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

// Ten letters, a tab, CR, LF, NUL and byte 160, then 25 letters: 40 bytes that hold
// no space at all.
const std::string kWordBytes =
    Rep(10, 'a') + "\t\r\n" + std::string(1, '\0') + "\xA0" + Rep(25, 'b');

struct WriteCase {
  int line_length;
  bool centred;
  std::string text;
  std::string line;
  std::string rest;
};

const WriteCase kWriteCases[] = {
    // The last space within the line length is the break.
    {32, false, "The quick brown fox jumps over the lazy dog", "The quick brown fox jumps over",
     "the lazy dog"},
    // A word that ends exactly at the line length moves on when a space follows it:
    // the byte after the line length is never looked at.
    {32, false, "aaa " + Rep(28, 'b') + " ", "aaa", Rep(28, 'b') + " "},
    // A space right at the line length is a break.
    {32, false, Rep(31, 'a') + " bc", Rep(31, 'a'), "bc"},
    // No space within the line length: a hard cut; the space after it starts the rest.
    {32, false, Rep(32, 'a') + " next", Rep(32, 'a'), " next"},
    // A leading space as the only break gives an empty line.
    {32, false, " " + Rep(40, 'x'), "", Rep(40, 'x')},
    // Only the break space is removed: the line keeps the space before it...
    {32, false, Rep(30, 'a') + "  b", Rep(30, 'a') + " ", "b"},
    // ... and the rest keeps the space after it.
    {32, false, Rep(31, 'a') + "  c", Rep(31, 'a'), " c"},
    // A text of exactly the line length is written whole, spaces at both ends kept.
    {32, false, " " + Rep(30, 'a') + " ", " " + Rep(30, 'a') + " ", ""},
    // The empty text gives one empty line.
    {32, false, "", "", ""},
    // Tab, CR, LF, NUL and byte 160 are word bytes, never break points.
    {32, false, kWordBytes, kWordBytes.substr(0, 32), kWordBytes.substr(32)},
    // The longest line length.
    {250, false, "x " + Rep(250, 'y'), "x", Rep(250, 'y')},
    {250, false, Rep(251, 'y'), Rep(250, 'y'), "y"},
    // Centred: (40 - 21) div 2 spaces in front, nothing behind.
    {40, true, "Title of the document", Rep(9, ' ') + "Title of the document", ""},
    // Centred empty text: half the line length in spaces, rounded down.
    {40, true, "", Rep(20, ' '), ""},
    {41, true, "", Rep(20, ' '), ""},
    // A centred line cut at a space is centred on its own length.
    {32, true, "The quick brown fox jumps over the lazy dog", " The quick brown fox jumps over",
     "the lazy dog"},
    // A centred break at a leading space writes a line of spaces only.
    {32, true, " " + Rep(40, 'x'), Rep(16, ' '), Rep(40, 'x')},
    // A centred hard cut is full and gets no spaces.
    {32, true, Rep(32, 'a') + "bb", Rep(32, 'a'), "bb"},
    {32, true, Rep(32, 'z'), Rep(32, 'z'), ""},
};

TEST(WriteThisLine, CutsOneLineAndReturnsTheRest) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE("line length " + std::to_string(c.line_length) + (c.centred ? ", centred" : "") +
                 ", text \"" + Visible(c.text) + "\"");
    TestHost host(c.line_length);
    Converter converter(host);
    if (c.centred) {
      converter.ScanDocument(converter.Load("<center>"));
      ASSERT_TRUE(converter.CentreLines());
      ASSERT_TRUE(converter.Lines().empty());
    }
    const std::string text = c.text;
    const std::string_view rest = converter.WriteThisLine(text);

    EXPECT_TRUE(SameLines(LinesOf(converter), {c.line}));
    EXPECT_EQ(rest, c.rest) << "expected \"" << Visible(c.rest) << "\", actual \"" << Visible(rest)
                            << "\"";
    if (!rest.empty()) {
      EXPECT_EQ(rest.data() + rest.size(), text.data() + text.size()) << "the rest is not a suffix";
    }
  }
}

TEST(WriteThisLine, CallsUntilEmptyWriteTheWholeText) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // No space anywhere: hard cuts until what is left fits.
      {Rep(70, 'a'), {Rep(32, 'a'), Rep(32, 'a'), Rep(6, 'a')}},
      // A leading space: an empty line first, then the word in pieces.
      {std::string(" ").append(Rep(40, 'x')), {"", Rep(32, 'x'), Rep(8, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Visible(c.text));
    TestHost host(32);
    Converter converter(host);
    std::string_view rest = c.text;
    while (!rest.empty()) rest = converter.WriteThisLine(rest);
    EXPECT_TRUE(SameLines(LinesOf(converter), c.lines));
  }
}

TEST(WriteThisLine, ReadsTheLineLengthAtEveryCall) {
  TestHost host(32);
  Converter converter(host);
  const std::string text = Rep(100, 'a');
  std::string_view rest = converter.WriteThisLine(text);
  host.line_length = 40;
  rest = converter.WriteThisLine(rest);
  host.line_length = 250;
  rest = converter.WriteThisLine(rest);
  EXPECT_TRUE(rest.empty());
  EXPECT_TRUE(SameLines(LinesOf(converter), {Rep(32, 'a'), Rep(40, 'a'), Rep(28, 'a')}));
}

TEST(FlushCurrentLine, WritesNothingWhenNothingIsPending) {
  TestHost host(32);
  Converter converter(host);
  converter.FlushCurrentLine();
  EXPECT_TRUE(converter.Lines().empty());
}

TEST(FlushCurrentLine, WritesAPendingTextLongerThanTheLineLengthAsSeveralLines) {
  TestHost host(32);
  Converter converter(host);
  // A link step may leave more than a line pending; use one to fill CurrentLine.
  const std::string tag = "a href=\"http:x\"";
  std::string file;
  const Pos start = LoadForRules(converter, host, "<" + tag + ">" + Rep(70, 'x') + "</a>", file);
  converter.RenderLink(tag, tag, start + static_cast<Pos>(tag.size() + 1));
  ASSERT_EQ(converter.State().CurrentLine, Rep(70, 'x') + " [http:x] ");

  converter.FlushCurrentLine();
  EXPECT_TRUE(SameLines(LinesOf(converter), {Rep(32, 'x'), Rep(32, 'x'), "xxxxxx [http:x] "}));
  EXPECT_TRUE(converter.State().CurrentLine.empty());
}

TEST(FlushCurrentLine, KeepsSpacesAndCentresEveryLineItWrites) {
  struct Case {
    const char* comment;
    std::string html;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a trailing space stays on the last line", "a ", {"a "}},
      {"a leading space stays on the first line", " a", {" a"}},
      // The closing title decoration pushes the pending text past the line length:
      // the flush cuts it and centres both pieces while centring is still on.
      {"closing title flushes two centred lines",
       "<title>" + Rep(27, 'a') + "</title>",
       {"--===" + Rep(27, 'a'), Rep(13, ' ') + "===--"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    EXPECT_TRUE(SameLines(Convert(c.html, 32), c.lines));
  }
}

TEST(RepeatChar, GivesExactlyCountCopiesAndNothingForNoCount) {
  struct Case {
    char ch;
    std::int32_t count;
    std::string expected;
  };
  const Case cases[] = {
      {'-', 79, Rep(79, '-')},
      {'x', 1, "x"},
      // List indents can ask for 256 and more.
      {' ', 256, Rep(256, ' ')},
      {' ', 300, Rep(300, ' ')},
      {'\xFF', 257, Rep(257, '\xFF')},
      {'\0', 3, std::string(3, '\0')},
      {'x', 0, ""},
      {'x', -5, ""},
      {'x', INT_MIN, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Converter::RepeatChar(c.ch, c.count), c.expected)
        << "RepeatChar(" << static_cast<int>(static_cast<unsigned char>(c.ch)) << ", " << c.count
        << ")";
  }
}

}  // namespace
}  // namespace plaindoc::testing
