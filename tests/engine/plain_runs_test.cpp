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

std::vector<std::string> ConvertWith(EngineHost& host, std::string_view html) {
  Converter converter(host);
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

TEST(PlainRuns, GiveTheLinesOfAByteAtATimeScan) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 60; ++round) {
    const std::string html = RandomDocument(random);
    std::vector<std::int32_t> marks;
    std::uniform_int_distribution<std::int32_t> gap(1, 400);
    for (std::int32_t q = gap(random); q < static_cast<std::int32_t>(html.size());
         q += gap(random)) {
      marks.push_back(q);
    }
    const std::int32_t cancel_at = round % 3 == 0 ? marks[marks.size() / 2] : -1;
    MarkedHost every_step(marks, false, cancel_at);
    MarkedHost sparse(marks, true, cancel_at);
    EXPECT_EQ(ConvertWith(sparse, html), ConvertWith(every_step, html)) << "round " << round;
  }
}

}  // namespace
}  // namespace plaindoc::testing
