// Whole files of hostile input: every byte must still become output by the usual
// rules, within the line length, and the same way every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

std::string Repeated(std::string_view pattern, std::size_t size) {
  std::string out;
  out.reserve(size + pattern.size());
  while (out.size() < size) out += pattern;
  out.resize(size);
  return out;
}

std::size_t Count(const std::vector<std::string>& lines, char c) {
  std::size_t n = 0;
  for (const std::string& line : lines) n += static_cast<std::size_t>(std::ranges::count(line, c));
  return n;
}

// Scans `html` twice on one converter and checks what must hold for any input:
// CurrentLine within the line length after every step and empty at the end, no
// line longer than the line length, positions that only move forward and end past
// the data, no error, and the same output both times. Returns the lines.
std::vector<std::string> ScanChecked(const std::string& html, int line_length) {
  TestHost host(line_length);
  Converter converter(host);
  std::size_t longest_pending = 0;
  host.on_progress = [&](std::int32_t) {
    longest_pending = std::max(longest_pending, converter.State().CurrentLine.size());
  };

  EXPECT_NO_THROW(converter.ScanDocument(converter.Load(html)));
  const std::vector<std::string> lines = LinesOf(converter);
  const std::string bytes(converter.Lines().Bytes());
  const auto size = static_cast<std::int32_t>(html.size());

  EXPECT_LE(longest_pending, static_cast<std::size_t>(line_length));
  EXPECT_TRUE(converter.State().CurrentLine.empty());
  std::size_t longest_line = 0;
  for (const std::string& line : lines) longest_line = std::max(longest_line, line.size());
  EXPECT_LE(longest_line, static_cast<std::size_t>(line_length));
  if (size > 0) {
    EXPECT_TRUE(std::ranges::adjacent_find(host.progress, std::greater_equal<>()) ==
                host.progress.end())
        << "positions must strictly increase";
    EXPECT_GE(host.progress.back(), size + 1);
    EXPECT_LE(host.progress.back(), size + 2);
  }

  host.progress.clear();
  converter.ScanDocument(converter.Load(html));
  EXPECT_EQ(converter.Lines().size(), lines.size()) << "a second scan differs";
  EXPECT_TRUE(converter.Lines().Bytes() == bytes) << "a second scan differs";
  return lines;
}

TEST(HostileInput, AFileOfOpeningBracketsIsOneUnclosedTag) {
  TestHost host;
  Converter converter(host);
  converter.ScanDocument(converter.Load(std::string(MaxFileSize, '<')));
  EXPECT_TRUE(converter.Lines().empty());
  EXPECT_EQ(host.progress, (std::vector<std::int32_t>{MaxFileSize + 1}));
  EXPECT_TRUE(ScanChecked(std::string(MaxFileSize, '<'), 79).empty());
}

TEST(HostileInput, AFileOfAmpersandNumberSignsKeepsEveryNumberSign) {
  // No "&" finds a ";" within reach, so each is dropped and its "#" is text.
  const std::vector<std::string> lines = ScanChecked(Repeated("&#", MaxFileSize), 79);
  EXPECT_EQ(Count(lines, '#'), static_cast<std::size_t>(MaxFileSize / 2));
  ASSERT_EQ(lines.size(), 2593u);
  EXPECT_EQ(lines.front(), std::string(79, '#'));
  EXPECT_EQ(lines.back(), std::string(32, '#'));
}

TEST(HostileInput, OneEndlessWordIsCutAtTheLineLength) {
  const std::vector<std::string> lines = ScanChecked(std::string(MaxFileSize, 'x'), 250);
  ASSERT_EQ(lines.size(), 1639u);
  EXPECT_EQ(lines.front(), std::string(250, 'x'));
  EXPECT_EQ(lines.back(), std::string(100, 'x'));
}

TEST(HostileInput, EndlesslyNestedListsKeepEveryItem) {
  // Each item is indented two spaces deeper than the last, so the output grows with
  // the square of the count; a few thousand items are enough.
  constexpr std::size_t kItems = 3000;
  const std::vector<std::string> lines = ScanChecked(Repeated("<ul><li>", 8 * kItems), 79);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "");
  EXPECT_EQ(Count(lines, '+'), kItems);
  // Each line holds at most 79 bytes and each cut drops at most one space, so the
  // indents of 2, 4, ... 2 * kItems spaces need at least this many lines.
  EXPECT_GE(lines.size(), kItems * kItems / 80);
}

TEST(HostileInput, LinksAndQuotesThatNeverCloseAddNothing) {
  EXPECT_TRUE(ScanChecked(Repeated("<a href=\"http:x\">", MaxFileSize), 79).empty());
  EXPECT_TRUE(ScanChecked(Repeated("<a href=\"", MaxFileSize), 79).empty());
}

// The data fills the whole buffer, so a rule that reads past it leaves the buffer
// (which the address sanitizer build reports).
TEST(HostileInput, AFullBufferEndingInTheMiddleOfARule) {
  std::string body = Repeated("text ", MaxFileSize);
  body.replace(0, 5, "<pre>");
  for (const std::string_view ending : {"&", "<", "\r", "&#6", "&amp", "<a href=\"http:x\">L</"}) {
    SCOPED_TRACE(Visible(ending));
    std::string html = body;
    html.replace(html.size() - ending.size(), ending.size(), ending);
    ScanChecked(html, 79);
  }
}

TEST(HostileInput, RandomBytes) {
  std::mt19937 random(20240607);
  std::string html(MaxFileSize, '\0');
  for (char& c : html) c = static_cast<char>(random() & 0xFF);
  for (int line_length : {32, 250}) {
    SCOPED_TRACE(line_length);
    ScanChecked(html, line_length);
  }
}

TEST(HostileInput, RandomMarkup) {
  const std::vector<std::string> pieces = {"<",
                                           ">",
                                           "&",
                                           "#",
                                           ";",
                                           " ",
                                           "  ",
                                           "\r\n",
                                           "\n",
                                           "\"",
                                           "word",
                                           "x",
                                           "$",
                                           "/",
                                           "a href=",
                                           "<a href=\"http:x\">",
                                           "<a href=\"news:g\">",
                                           "</a>",
                                           "</A >",
                                           "<pre>",
                                           "</pre>",
                                           "<li>",
                                           "<ul>",
                                           "<ol>",
                                           "</ol>",
                                           "<title>",
                                           "</title>",
                                           "<center>",
                                           "</center>",
                                           "<h1>",
                                           "</h2>",
                                           "<hr>",
                                           "<br>",
                                           "<p>",
                                           "<td>",
                                           "<b>",
                                           "&#x41;",
                                           "&#$;",
                                           "&#65 ;",
                                           "&amp;",
                                           "&nbsp;",
                                           "&AElig;",
                                           "&#32;",
                                           "<!-- c -->"};
  std::mt19937 random(7);
  std::string html;
  while (html.size() < static_cast<std::size_t>(MaxFileSize))
    html += pieces[random() % pieces.size()];
  html.resize(MaxFileSize);
  for (int line_length : {32, 79}) {
    SCOPED_TRACE(line_length);
    ScanChecked(html, line_length);
  }
}

}  // namespace
}  // namespace plaindoc::testing
