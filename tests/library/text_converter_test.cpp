// The public API: its options are checked once, the largest input sizes the engine's
// buffer, inputs over it are refused with their size, converters are reusable and
// independent across threads, and the output is the engine's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "plaindoc/plaindoc.h"

namespace {

// The stream is binary so that the \r\n line ends reach the comparison unchanged. A file that
// can't be opened gives an empty string, so a wrong name shows up as a mismatch in the caller and
// not as an error here.
std::string Golden(const std::string& name) {
  std::ifstream file(std::string(PLAINDOC_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(TextConverter, GivesTheGoldenOutput) {
  const std::pair<std::string, int> goldens[] = {{"features", 40}, {"sample", 79}};
  for (const auto& [name, length] : goldens) {
    EXPECT_EQ(plaindoc::Convert(Golden(name + ".html"), {.line_length = length}),
              Golden(name + ".txt"))
        << name;
  }
}

// Each set of options breaks one bound by one: 31 and 251 lie just outside the line lengths 32 to
// 250, which are themselves accepted below.
TEST(TextConverter, RejectsOptionsOutOfRange) {
  for (const plaindoc::Options options :
       {plaindoc::Options{.line_length = 31}, plaindoc::Options{.line_length = 251},
        plaindoc::Options{.largest_input = -1},
        plaindoc::Options{.largest_input = plaindoc::kLargestTextInput + 1}}) {
    // The constructor alone must throw. No Convert is called, so bad options can't wait for the
    // first document to be noticed.
    EXPECT_THROW(plaindoc::TextConverter{options}, std::invalid_argument);
  }
  EXPECT_NO_THROW(plaindoc::TextConverter({.line_length = 32}));
  EXPECT_NO_THROW(plaindoc::TextConverter({.line_length = 250}));
}

TEST(TextConverter, RefusesInputsOverTheLargestInput) {
  plaindoc::TextConverter converter({.largest_input = 10});
  // The limit is inclusive, and it counts input bytes only: ten bytes pass although the output,
  // with its line end, has twelve.
  EXPECT_EQ(converter.Convert("0123456789"), "0123456789\r\n");
  try {
    converter.Convert("0123456789A");
    FAIL() << "an 11-byte input was converted";
  } catch (const plaindoc::InputTooLarge& e) {
    EXPECT_EQ(e.size(), 11u);
    EXPECT_EQ(e.limit(), 10);
    EXPECT_STREQ(e.what(), "input of 11 bytes is larger than the limit of 10 bytes");
  }
  // The default is the mode's own bound: the window's limit in the 8-bit mode, far
  // above it in the UTF-8 mode.
  const std::string over(409601, 'x');
  EXPECT_THROW(plaindoc::Convert(over), plaindoc::InputTooLarge);
  // The unbroken run is cut every 79 characters, and each line gets a two-byte \r\n. 409601 / 79
  // is 5184, with 65 characters left over, so there are 5185 lines and 409601 + 10370 = 419971
  // bytes.
  EXPECT_EQ(plaindoc::Convert(over, {.mode = plaindoc::TextMode::kUtf8}).size(),
            over.size() + 2 * (over.size() / 79 + 1));
  EXPECT_EQ(plaindoc::TextConverter({.mode = plaindoc::TextMode::kUtf8, .largest_input = 10})
                .Convert("0123456789"),
            "0123456789\r\n");
}

TEST(TextConverter, WritesTheUtf8ModesChoices) {
  const std::string html =
      "<nav><a href=\"/\">Home</a> <a href=\"/n\">News</a></nav><article><h1>Title</h1>"
      "<p>A paragraph with <em>marks</em> and a <a href=\"https://x.example/\">link</a> in "
      "it, long enough to be the page's content.</p></article>";
  const plaindoc::Options choices{.mode = plaindoc::TextMode::kUtf8,
                                  .main_content = true,
                                  .marks = false,
                                  .wrap = false,
                                  .links = plaindoc::LinkTargets::kEnd};
  // Each choice leaves its trace: the nav links are gone, "marks" has no signs around it, the
  // paragraph stays on one line of 82 characters, and the link's address moves to a numbered list
  // at the end.
  EXPECT_EQ(plaindoc::Convert(html, choices),
            "Title\r\n\r\nA paragraph with marks and a link [1] in it, long enough to be the "
            "page's content.\r\n\r\n[1] https://x.example/\r\n");
  // The cast makes a value that is none of the choices, and it is refused at construction like a
  // number out of range.
  EXPECT_THROW(plaindoc::TextConverter({.links = static_cast<plaindoc::LinkTargets>(7)}),
               std::invalid_argument);
}

TEST(TextConverter, TakesInputsBeyondTheDefaultWhenAllowed) {
  std::string html;
  int last = 0;
  // The loop stops once the text has reached 1,000,000 bytes, well over the default limit. The
  // increment runs after the last append, so the last paragraph is number last - 1.
  for (; html.size() < 1'000'000; ++last) html += "<p>paragraph " + std::to_string(last);
  const std::string output = plaindoc::Convert(html, {.largest_input = 2'000'000});
  EXPECT_NE(output.find("paragraph 0\r\n"), std::string::npos);
  EXPECT_NE(output.find("paragraph " + std::to_string(last - 1) + "\r\n"), std::string::npos);
}

TEST(TextConverter, ForgetsTheDocumentBefore) {
  plaindoc::TextConverter converter({.line_length = 40});
  const std::string features = Golden("features.html");
  const std::string expected = converter.Convert(features);
  // The three elements are never closed, so any state kept between calls would show in the next
  // output. The result is compared with that of a converter which has seen nothing else.
  const std::string open = "<pre><ul><center>open";
  EXPECT_EQ(converter.Convert(open), plaindoc::Convert(open, {.line_length = 40}));
  EXPECT_EQ(converter.Convert(features), expected);
  EXPECT_EQ(converter.Convert(""), "");
}

TEST(TextConverter, ThreadsConvertSideBySide) {
  const std::string features = Golden("features.html");
  std::vector<std::string> expected;
  for (int length = 32; length < 40; ++length) {
    expected.push_back(plaindoc::Convert(features, {.line_length = length}));
  }
  // The vector gets its full size before the threads start. Each thread then assigns only its own
  // element and nothing reallocates, so no lock is needed.
  std::vector<std::string> outputs(expected.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // The index is captured by value because the loop changes it while the threads run. Thread i
    // uses length 32 + i, so the eight threads cover 32 to 39, the same order as the expected
    // outputs made beforehand on one thread.
    threads.emplace_back([&, i] {
      plaindoc::TextConverter converter({.line_length = 32 + static_cast<int>(i)});
      for (int round = 0; round < 50; ++round) outputs[i] = converter.Convert(features);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(outputs, expected);
}

}  // namespace
