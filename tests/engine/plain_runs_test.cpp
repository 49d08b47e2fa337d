// Runs of plain bytes are taken in one go between the positions the host wants to
// hear of. Whatever those positions, the lines must be those of a byte-at-a-time scan,
// also when the line length changes or a cancel comes at them.
#include <gtest/gtest.h>

#include <random>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

// A host that acts at fixed positions: at the first q at or past each mark it
// switches the line length, and at `cancel_at` it cancels. With `sparse` it asks to
// hear only of those marks; otherwise of every step.
class MarkedHost : public EngineHost {
 public:
  MarkedHost(std::vector<std::int32_t> marks, bool sparse, std::int32_t cancel_at)
      : marks_(std::move(marks)), sparse_(sparse), cancel_at_(cancel_at) {}

  int LineLength() override { return line_length_; }
  std::int32_t ProgressThreshold() override {
    return sparse_ && next_ < marks_.size() ? marks_[next_] : (sparse_ ? INT32_MAX : 0);
  }
  void ProgressStep(std::int32_t q) override {
    while (next_ < marks_.size() && q >= marks_[next_]) {
      line_length_ = line_length_ == 32 ? 71 : 32;
      if (marks_[next_] == cancel_at_) cancelled_ = true;
      ++next_;
    }
  }
  bool CancelRequested() override { return cancelled_; }

 private:
  std::vector<std::int32_t> marks_;
  bool sparse_;
  std::int32_t cancel_at_;
  std::size_t next_ = 0;
  int line_length_ = 32;
  bool cancelled_ = false;
};

std::vector<std::string> ConvertWith(EngineHost& host, std::string_view html,
                                     EngineOptions options = {}) {
  Converter converter(host, options);
  converter.ScanDocument(converter.Load(html));
  return LinesOf(converter);
}

std::string RandomDocument(std::mt19937& random) {
  static const char* const kPieces[] = {
      "word",      "longerwordwithoutanyspace",
      " ",         "  ",
      "\r\n",      "\n",
      "<p>",       "<br>",
      "<hr>",      "<pre>",
      "</pre>",    "<title>",
      "</title>",  "<center>",
      "</center>", "<li>",
      "<ul>",      "</ul>",
      "<ol>",      "&amp;",
      "&#65;",     "& ",
      "&x",        "<a href=\"http://x\">",
      "</a>",      "<h1>",
      "</h1>",     "\t",
      "x",         "<",
      ">",         ";",
      "\xE9",      "<b>",
      "</B>",      "<td class=x>",
      "<span\n>",  "<a name=\"n\">",
      "<EM>",      "<!-- c -->",
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string html;
  while (html.size() < 6000) html += kPieces[pick(random)];
  return html;
}

// The UTF-8 mode's blocks, margins, cells and preformatted tabs, and characters
// wider or narrower than their bytes, among plain runs and blanks.
std::string RandomTextDocument(std::mt19937& random) {
  static const char* const kPieces[] = {
      "word",
      "longerwordwithoutanyspace",
      " ",
      "   ",
      "\t",
      "\n",
      "\r\n",
      "\f",
      "<pre>",
      "</pre>",
      "<blockquote>",
      "</blockquote>",
      "<ul><li>",
      "</ul>",
      "<div>",
      "<p>",
      "<table><tr>",
      "</table>",
      "<td>",
      "<th>",
      "<center>",
      "</center>",
      "<a href=\"https://x.org/\">",
      "</a>",
      "<i>",
      "</i>",
      "&#9;",
      "&amp",
      "\xC3\xA9",
      "e\xCC\x81",
      "\xE4\xB8\x80",
      "\xF0\x9F\x98\x80",
      "\xFF\xFF",
      "\x04",
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string html;
  while (html.size() < 3000) html += kPieces[pick(random)];
  return html;
}

// Positions where the host acts: at most `gap` apart.
std::vector<std::int32_t> RandomMarks(std::mt19937& random, std::size_t size, std::int32_t gap) {
  std::vector<std::int32_t> marks;
  std::uniform_int_distribution<std::int32_t> next(1, gap);
  for (std::int32_t q = next(random); q < static_cast<std::int32_t>(size); q += next(random)) {
    marks.push_back(q);
  }
  return marks;
}

TEST(PlainRuns, GiveTheLinesOfAByteAtATimeScan) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 60; ++round) {
    const std::string html = RandomDocument(random);
    const std::vector<std::int32_t> marks = RandomMarks(random, html.size(), 400);
    const std::int32_t cancel_at = round % 3 == 0 ? marks[marks.size() / 2] : -1;
    MarkedHost every_step(marks, false, cancel_at);
    MarkedHost sparse(marks, true, cancel_at);
    EXPECT_EQ(ConvertWith(sparse, html), ConvertWith(every_step, html)) << "round " << round;
  }
}

// Where a run of text stops decides when the line is cut and when a cell's text
// moves to its cell; neither may change a line. A tab in a preformatted block
// shows both: its spaces depend on the column it reaches.
TEST(PlainRuns, GiveTheLinesOfAByteAtATimeScanInTheUtf8Mode) {
  constexpr EngineOptions kText{.mode = TextMode::kUtf8};
  std::mt19937 random(20261216);
  for (int round = 0; round < 200; ++round) {
    const std::string html = RandomTextDocument(random);
    const std::vector<std::int32_t> marks = RandomMarks(random, html.size(), 200);
    MarkedHost every_step(marks, false, -1);
    MarkedHost sparse(marks, true, -1);
    EXPECT_EQ(ConvertWith(sparse, html, kText), ConvertWith(every_step, html, kText))
        << "round " << round << ": " << Visible(html);
  }
}

// A mark that closes after blanks, in a table, once the words before them have
// gone to their cell, closes after those words, and one around nothing goes,
// however often progress is asked.
TEST(PlainRuns, CloseAMarkInACellAsAByteAtATimeScanDoes) {
  constexpr EngineOptions kText{.mode = TextMode::kUtf8};
  for (const std::string_view html :
       {"<table>"
        "x\xf6\xff\xff\x7f\x01\xef\xbb\xbf\xff\xff\xff\xff\x11\x01\x04\xff\xff\xff\xff\xff\xff\xff"
        "\xff\xff\x7f\x01\x0b<q></q>",
        "<table>\x07\x01\x14\x01\x01\x01\x19 <i>\xff\xff\x01\x19 </i>",
        "<table>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx <i>word </i>end",
        "<table><tr><td>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx <b>bold  </b>x"}) {
    MarkedHost every_step({}, false, -1);
    MarkedHost one_run({}, true, -1);
    EXPECT_EQ(ConvertWith(one_run, html, kText), ConvertWith(every_step, html, kText))
        << Visible(html);
  }
}

}  // namespace
}  // namespace plaindoc::testing
