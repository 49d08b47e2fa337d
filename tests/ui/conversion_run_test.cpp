#include "ui/conversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "batch/errors.h"
#include "batch/messages.h"
#include "temp_dir.h"
#include "ui/recording_front_end.h"

namespace plaindoc::testing {
namespace {

using Events = std::vector<std::string>;

const Events kConvertingState = {"open off",  "exit &Cancel / Cancels conversion process",
                                 "about off", "font off",
                                 "mode off",  "cursor busy"};
const Events kEndOfRun = {"caption Plaindoc v1.2/32-bit",
                          "file bar 0",
                          "total bar 0",
                          "open on",
                          "exit E&xit / Exits the program",
                          "about on",
                          "font on",
                          "mode on",
                          "cursor default",
                          "beep",
                          "ended"};

// A page of words that converts to many lines, `size` bytes long.
std::string Page(std::size_t size, char letter = 'w') {
  std::string text;
  while (text.size() < size) text += std::string(7, letter) + ' ';
  text.resize(size);
  return text;
}

class ConversionRunTest : public ::testing::Test {
 protected:
  ConversionRunTest() : run_(front_) { front_.directory = dir_.path().string(); }

  void Write(std::string_view name, std::string_view bytes) { WriteFile(dir_ / name, bytes); }
  std::string Read(std::string_view name) const { return ReadFile(dir_ / name); }
  bool Exists(std::string_view name) const { return std::filesystem::exists(dir_ / name); }

  // The recorded events without the progress of the bars and the captions of files.
  Events StateEvents() const {
    Events out;
    for (const std::string& e : front_.events) {
      if (!e.starts_with("caption ") || e == "caption Plaindoc v1.2/32-bit") out.push_back(e);
    }
    return out;
  }

  TempDir dir_;
  RecordingFrontEnd front_;
  ConversionRun run_;
};

TEST_F(ConversionRunTest, NothingSelectedDoesNothingAtAll) {
  front_.names = {};
  run_.OpenButtonClick();
  EXPECT_TRUE(front_.events.empty());
  EXPECT_FALSE(run_.Converting());
}

TEST_F(ConversionRunTest, ConvertsEachSelectedFileInOrderAndRestoresTheFrontEnd) {
  Write("b.htm", "<h1>B</h1>");
  Write("a.html", "a");
  front_.names = {"b.htm", "a.html"};
  run_.OpenButtonClick();

  EXPECT_EQ(Read("b.txt"), "-===B===-\r\n");
  EXPECT_EQ(Read("a.txt"), "a\r\n");
  Events expected = kConvertingState;
  expected.push_back("total bar 0");
  for (int i = 0; i < 2; ++i) {
    expected.push_back("file bar 0");
    expected.push_back("file done");
  }
  expected.insert(expected.end(), kEndOfRun.begin(), kEndOfRun.end());
  EXPECT_EQ(StateEvents(), expected);
  EXPECT_EQ(front_.Matching("caption "),
            (Events{"caption b.htm - Plaindoc v1.2/32-bit", "caption a.html - Plaindoc v1.2/32-bit",
                    "caption Plaindoc v1.2/32-bit"}));
  EXPECT_FALSE(run_.Converting());
  EXPECT_EQ(front_.outcome.selected, 2u);
  EXPECT_EQ(front_.outcome.converted, (Events{"b.htm", "a.html"}));
  EXPECT_TRUE(front_.outcome.refused.empty());
  EXPECT_FALSE(front_.outcome.failed || front_.outcome.cancelled);
}

// The mode is part of the snapshot: a change during the run waits for the next one.
TEST_F(ConversionRunTest, TheModeIsReadOnceAtTheStartOfEachRun) {
  Write("a.htm", "a");
  Write("b.htm", "b");
  front_.names = {"a.htm", "b.htm"};
  front_.mode = TextMode::kUtf8;
  std::vector<TextMode> converting_in;
  front_.on_input = [&] {
    converting_in.push_back(run_.Mode());
    front_.mode = TextMode::kEightBit;
  };
  run_.OpenButtonClick();
  ASSERT_FALSE(converting_in.empty());
  EXPECT_EQ(std::count(converting_in.begin(), converting_in.end(), TextMode::kEightBit), 0);
  EXPECT_EQ(front_.mode_reads, 1);

  front_.on_input = nullptr;
  run_.OpenButtonClick();
  EXPECT_EQ(run_.Mode(), TextMode::kEightBit);
  EXPECT_EQ(front_.mode_reads, 2);
}

TEST_F(ConversionRunTest, BarsMoveAboutAHundredTimesPerFileAndServiceTheFrontEnd) {
  Write("one.htm", Page(10000));
  Write("two.htm", Page(10000));
  front_.names = {"one.htm", "two.htm"};
  run_.OpenButtonClick();
  // Each file's bar climbs from 1 to 100 once: 100 moves, 100 services, and one
  // more when the file is done.
  EXPECT_EQ(front_.serviced, 202);
  EXPECT_EQ(front_.file_bar[1], 1);
  EXPECT_EQ(*std::max_element(front_.file_bar.begin(), front_.file_bar.end()), 100);
  // The total bar reaches half way with the first file and the end with the second.
  EXPECT_GE(*std::max_element(front_.total_bar.begin(), front_.total_bar.end()), 100);
  EXPECT_TRUE(std::is_sorted(front_.total_bar.begin() + 1, front_.total_bar.end() - 1));
}

TEST_F(ConversionRunTest, FilesUnderAHundredBytesDoNotDivideByZero) {
  Write("tiny.htm", "x");
  Write("empty.htm", "");
  front_.names = {"tiny.htm", "empty.htm"};
  run_.OpenButtonClick();
  EXPECT_EQ(Read("tiny.txt"), "x\r\n");
  EXPECT_EQ(Read("empty.txt"), "");
}

TEST_F(ConversionRunTest, CancelInTheThirdOfFiveFiles) {
  const std::string page = Page(20000);
  for (const char* name : {"1.htm", "2.htm", "3.htm", "4.htm", "5.htm"}) Write(name, page);
  Write("5.txt", "older output");
  front_.names = {"1.htm", "2.htm", "3.htm", "4.htm", "5.htm"};
  std::string whole;
  front_.on_input = [&] {
    if (front_.caption.starts_with("3.htm") && front_.file_bar.back() == 50) run_.ExitButtonClick();
  };
  run_.OpenButtonClick();

  whole = Read("1.txt");
  EXPECT_EQ(Read("2.txt"), whole);
  const std::string partial = Read("3.txt");
  EXPECT_GT(partial.size(), whole.size() / 3);
  EXPECT_LT(partial.size(), whole.size() * 2 / 3);
  EXPECT_EQ(whole.compare(0, partial.size() - 2, partial, 0, partial.size() - 2), 0);
  EXPECT_FALSE(Exists("4.txt"));
  EXPECT_EQ(Read("5.txt"), "older output");
  EXPECT_TRUE(front_.Matching("too large").empty());
  EXPECT_EQ(front_.events.back(), "ended");
  EXPECT_EQ(front_.outcome.converted, (Events{"1.htm", "2.htm", "3.htm"}));
  EXPECT_TRUE(front_.outcome.cancelled);
  EXPECT_FALSE(run_.Converting());
  // The next Exit closes the window again.
  run_.ExitButtonClick();
  EXPECT_EQ(front_.events.back(), "close");
}

TEST_F(ConversionRunTest, TooLargeFileGetsItsMessageAndTheRunGoesOn) {
  Write("big.htm", std::string(409601, 'x'));
  Write("limit.htm", std::string(409600, 'x'));
  front_.names = {"big.htm", "limit.htm"};
  bool cancelled_in_second = false;
  front_.on_input = [&] {
    // After the refusal Exit still cancels rather than closing the window.
    if (!cancelled_in_second) run_.ExitButtonClick();
    cancelled_in_second = true;
  };
  run_.OpenButtonClick();

  EXPECT_FALSE(Exists("big.txt"));
  EXPECT_TRUE(Exists("limit.txt"));
  EXPECT_EQ(front_.too_large_message,
            "This file is larger than 409600 bytes and cannot be converted. \r\n"
            "Contact the author and ask for a better version! https://plaindoc.example.org/");
  const Events box = {"caption big.htm - Plaindoc v1.2/32-bit", "cursor default",
                      "too large big.htm", "repaint", "cursor busy"};
  auto at = std::search(front_.events.begin(), front_.events.end(), box.begin(), box.end());
  EXPECT_NE(at, front_.events.end());
  EXPECT_TRUE(front_.Matching("close").empty());
  // The refused file does not count in the total: the bar runs over the second alone.
  EXPECT_EQ(front_.total_bar[1], 1);
  EXPECT_EQ(front_.outcome.refused, Events{"big.htm"});
  EXPECT_EQ(front_.outcome.converted, Events{"limit.htm"});
  // A cancel during the last file stopped nothing.
  EXPECT_FALSE(front_.outcome.cancelled);
}

TEST_F(ConversionRunTest, TheUtf8ModeTakesFilesUpToItsOwnBound) {
  Write("big.htm", std::string(409601, 'x'));
  // One byte over the bound, made sparse: refused by its size, before it is read.
  Write("huge.htm", "");
  std::filesystem::resize_file(dir_ / "huge.htm", std::uintmax_t{1} << 30 | 1);
  front_.names = {"big.htm", "huge.htm"};
  front_.mode = TextMode::kUtf8;
  run_.OpenButtonClick();

  EXPECT_EQ(Read("big.txt").size(), 409601u + 2 * (409601u / 79 + 1));
  EXPECT_FALSE(Exists("huge.txt"));
  EXPECT_EQ(front_.too_large_message, TooLargeMessage(TextMode::kUtf8));
}

TEST_F(ConversionRunTest, EveryFileTooLargeStillEndsTheRun) {
  Write("a.htm", std::string(409601, 'a'));
  Write("b.htm", std::string(500000, 'b'));
  front_.names = {"a.htm", "b.htm"};
  run_.OpenButtonClick();
  EXPECT_EQ(front_.Matching("too large"), (Events{"too large a.htm", "too large b.htm"}));
  EXPECT_EQ(front_.events.back(), "ended");
  EXPECT_EQ(front_.outcome.refused, (Events{"a.htm", "b.htm"}));
  EXPECT_FALSE(Exists("a.txt") || Exists("b.txt"));
}

TEST_F(ConversionRunTest, AnErrorEndsTheRunAfterTheEndOfRunSteps) {
  Write("first.htm", "first");
  Write("second.htm", "second");
  Write("third.htm", "third");
  front_.names = {"first.htm", "second.htm", "third.htm"};
  // The second file vanishes while the first converts.
  front_.on_input = [&] { std::filesystem::remove(dir_ / "second.htm"); };
  Write("first.htm", Page(1000));
  try {
    run_.OpenButtonClick();
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "File not found");
    // Raised only after the end of the run and its outcome.
    EXPECT_EQ(front_.events.back(), "ended");
    EXPECT_FALSE(run_.Converting());
  }
  EXPECT_EQ(front_.outcome.converted, Events{"first.htm"});
  EXPECT_EQ(front_.outcome.failed, "second.htm");
  EXPECT_TRUE(Exists("first.txt"));
  EXPECT_FALSE(Exists("third.txt"));
}

TEST_F(ConversionRunTest, AMissingFileEndsTheRunInItsFirstPass) {
  Write("present.htm", "here");
  front_.names = {"present.htm", "missing.htm"};
  EXPECT_THROW(run_.OpenButtonClick(), IoError);
  EXPECT_FALSE(Exists("present.txt"));
  EXPECT_EQ(front_.outcome.failed, "missing.htm");
  EXPECT_TRUE(front_.outcome.converted.empty());
  EXPECT_EQ(front_.Matching("caption "), (Events{"caption Plaindoc v1.2/32-bit"}));
}

TEST_F(ConversionRunTest, AReadOnlyOutputEndsTheRunAndKeepsEarlierOutputs) {
  Write("a.htm", "a");
  Write("b.htm", "b");
  Write("c.htm", "c");
  Write("b.txt", "locked");
  std::filesystem::permissions(dir_ / "b.txt", std::filesystem::perms::owner_read);
  front_.names = {"a.htm", "b.htm", "c.htm"};
  try {
    run_.OpenButtonClick();
    ADD_FAILURE() << "no error";
  } catch (const PlaindocError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + (dir_ / "b.txt"));
  }
  EXPECT_EQ(Read("a.txt"), "a\r\n");
  EXPECT_EQ(Read("b.txt"), "locked");
  EXPECT_FALSE(Exists("c.txt"));
}

// The output is written as the file is scanned: a type changed meanwhile names the
// next file's output.
TEST_F(ConversionRunTest, OutputTypeIsReadAsEachOutputIsBegun) {
  Write("a.htm", Page(500));
  Write("b.htm", "b");
  front_.names = {"a.htm", "b.htm"};
  front_.on_input = [&] { front_.output_type = "text"; };
  run_.OpenButtonClick();
  EXPECT_TRUE(Exists("a.txt"));
  EXPECT_TRUE(Exists("b.text"));
  EXPECT_FALSE(Exists("a.text"));
}

TEST_F(ConversionRunTest, LineLengthChangesApplyFromTheNextStep) {
  Write("a.htm", Page(2000));
  front_.names = {"a.htm"};
  front_.line_length = 32;
  front_.on_input = [&] {
    if (front_.file_bar.back() == 50) front_.line_length = 250;
  };
  run_.OpenButtonClick();
  const std::string out = Read("a.txt");
  EXPECT_LE(out.find("\r\n"), 32u);
  std::size_t longest = 0;
  for (std::size_t at = 0, next; (next = out.find("\r\n", at)) != std::string::npos;
       at = next + 2) {
    longest = std::max(longest, next - at);
  }
  EXPECT_GT(longest, 200u);
}

// An output named like its input would lose the input: the run ends with the
// message of an output that cannot be made, and the input stays.
TEST_F(ConversionRunTest, AnOutputNeverReplacesItsInput) {
  Write("page.htm", "<b>x</b>");
  front_.names = {"page.htm"};
  front_.output_type = "htm";
  try {
    run_.OpenButtonClick();
    ADD_FAILURE() << "no error";
  } catch (const PlaindocError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + (dir_ / "page.htm"));
  }
  EXPECT_EQ(Read("page.htm"), "<b>x</b>");
}

// No output replaces another input of the run, an output the run has saved, or a
// web page (a file the list's mask matches): the run ends there with the error of
// an output that cannot be made, naming why, and what it saved before stays.
TEST_F(ConversionRunTest, AnOutputNeverReplacesAnotherInputAnEarlierOutputOrAWebPage) {
  struct Case {
    const char* what;
    Events names;
    const char* type;
    const char* mask;
    const char* error;  // after the output's path; empty: no error
    Events converted;
    const char* x_htm;  // what x.htm and x.txt hold afterwards ("": no x.txt)
    const char* x_txt;
  };
  const Case cases[] = {
      {"two inputs, one output",
       {"x.htm", "x.html"},
       "txt",
       "*.htm*",
       "x.txt: Is the output of x.htm",
       {"x.htm"},
       "one",
       "one\r\n"},
      {"an output over a later input",
       {"x.htm", "x.html"},
       "html",
       "*.htm*",
       "x.html: Is another input of this run",
       {},
       "one",
       ""},
      {"an output over a page not selected",
       {"x.html"},
       "htm",
       "*.htm*",
       "x.htm: Is a web page",
       {},
       "one",
       ""},
      {"all files: the pages of the default mask",
       {"x.html"},
       "htm",
       "*",
       "x.htm: Is a web page",
       {},
       "one",
       ""},
      {"a page only when the mask matches it",
       {"x.html"},
       "htm",
       "*.html",
       "",
       {"x.html"},
       "two\r\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("x.htm", "one");
    Write("x.html", "two");
    front_.names = c.names;
    front_.output_type = c.type;
    front_.mask = c.mask;
    std::string error;
    try {
      run_.OpenButtonClick();
    } catch (const PlaindocError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, *c.error ? "Cannot create file " + (dir_ / c.error) : "");
    EXPECT_EQ(front_.outcome.failed.has_value(), *c.error != '\0');
    EXPECT_EQ(front_.outcome.converted, c.converted);
    EXPECT_EQ(Read("x.htm"), c.x_htm);
    EXPECT_EQ(Read("x.html"), "two");
    EXPECT_EQ(Exists("x.txt") ? Read("x.txt") : "", c.x_txt);
    std::filesystem::remove(dir_ / "x.txt");
  }
}

// A mask that takes every file cannot tell pages from outputs: with "All files" an
// output of an earlier run is still replaced.
TEST_F(ConversionRunTest, AllFilesStillReplaceAnEarlierOutput) {
  Write("notes.xml", "<b>n</b>");
  Write("notes.txt", "old");
  front_.names = {"notes.xml"};
  front_.mask = "*";
  run_.OpenButtonClick();
  EXPECT_EQ(Read("notes.txt"), "_n_\r\n");
}

// What one run wrote is no one's claim in the next: its output is replaced.
TEST_F(ConversionRunTest, TheNextRunReplacesTheOutputsOfTheLast) {
  Write("x.htm", "one");
  Write("x.html", "two");
  front_.names = {"x.htm"};
  run_.OpenButtonClick();
  front_.names = {"x.html"};
  run_.OpenButtonClick();
  EXPECT_EQ(Read("x.txt"), "two\r\n");
  EXPECT_FALSE(front_.outcome.failed);
}

TEST(SummaryLine, SaysWhatTheRunDid) {
  struct Case {
    RunOutcome outcome;
    const char* line;
  };
  const Case cases[] = {
      {{.selected = 1, .converted = {"a.htm"}}, "1 file converted."},
      {{.selected = 3, .converted = {"a.htm", "c.htm"}, .refused = {"big.htm"}},
       "2 files converted, 1 refused (big.htm)."},
      {{.selected = 3, .refused = {"big.htm", "b.htm", "c.htm"}},
       "0 files converted, 3 refused (big.htm and 2 more)."},
      {{.selected = 5, .converted = {"1", "2", "3"}, .cancelled = true},
       "Cancelled after 3 of 5 files."},
      {{.selected = 3, .converted = {"b"}, .refused = {"a"}, .cancelled = true},
       "Cancelled after 2 of 3 files, 1 refused (a)."},
      {{.selected = 1, .failed = "a.htm"}, "Stopped by an error at a.htm after 0 of 1 file."},
      {{.selected = 3, .converted = {"a"}, .refused = {"b"}, .failed = "c"},
       "Stopped by an error at c after 2 of 3 files, 1 refused (b)."},
  };
  for (const Case& c : cases) EXPECT_EQ(SummaryLine(c.outcome), c.line);
}

}  // namespace
}  // namespace plaindoc::testing
