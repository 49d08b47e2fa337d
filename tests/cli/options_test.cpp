// The command line read into options, without running a conversion.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plaindoc::testing {
namespace {

// The arguments come in by value because the parser takes writable char pointers: each one points
// into a string of this copy, which lives until the call returns.
cli::ParsedCommandLine Parse(std::vector<std::string> args) {
  // The program's name goes in before any pointer is taken, since an insertion moves the strings
  // and would leave earlier pointers dangling. {"-u", "a.htm"} thus reaches the parser as three
  // arguments.
  args.insert(args.begin(), "plaindoc-convert");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineOptions, TextModeIsEightBitUnlessAsked) {
  struct Case {
    std::vector<std::string> args;
    TextMode mode;
  };
  const Case cases[] = {
      {{"a.htm"}, TextMode::kEightBit},
      {{"-u", "a.htm"}, TextMode::kUtf8},
      {{"--utf8", "a.htm"}, TextMode::kUtf8},
      {{"a.htm", "-u"}, TextMode::kUtf8},        // anywhere on the line
      {{"-uw", "40", "-"}, TextMode::kUtf8},     // grouped with another short option
      {{"-u", "-u", "a.htm"}, TextMode::kUtf8},  // said twice
  };
  for (const Case& c : cases) {
    const cli::ParsedCommandLine parsed = Parse(c.args);
    // ASSERT rather than EXPECT: options are worth comparing only when the parser has set no
    // status to exit with.
    ASSERT_FALSE(parsed.exit_status) << c.args.front();
    EXPECT_EQ(parsed.options.mode, c.mode) << c.args.front();
  }
  // In a group the last letter takes the next argument as its value, so 40 goes to -w and "-" is
  // left as the input.
  EXPECT_EQ(Parse({"-uw", "40", "-"}).options.line_length, 40);
}

}  // namespace
TEST(CommandLineOptions, TheUtf8ModesChoices) {
  struct Case {
    std::vector<std::string> args;
    TextChoices text;
  };
  // Each row names just the fields that differ from a default TextChoices, so {} also checks that
  // -u by itself changes none of them.
  const Case cases[] = {
      {{"-u", "a.htm"}, {}},
      {{"-u", "-m", "a.htm"}, {.main_content = true}},
      {{"-um", "a.htm"}, {.main_content = true}},
      {{"--utf8", "--main-content", "--no-marks", "--no-wrap", "a.htm"},
       {.main_content = true, .marks = false, .wrap = false}},
      {{"-u", "--links=end", "a.htm"}, {.links = LinkTargets::kEnd}},
      {{"-u", "--links", "none", "a.htm"}, {.links = LinkTargets::kNone}},
      {{"-u", "--links=inline", "a.htm"}, {.links = LinkTargets::kInline}},
  };
  for (const Case& c : cases) {
    const cli::ParsedCommandLine parsed = Parse(c.args);
    // The second argument names the row in a failure, because the first is nearly the same in all
    // of them; a new row therefore needs at least two arguments.
    ASSERT_FALSE(parsed.exit_status) << c.args[1];
    const TextChoices& text = parsed.options.text;
    EXPECT_EQ(text.main_content, c.text.main_content) << c.args[1];
    EXPECT_EQ(text.marks, c.text.marks) << c.args[1];
    EXPECT_EQ(text.wrap, c.text.wrap) << c.args[1];
    EXPECT_EQ(text.links, c.text.links) << c.args[1];
  }
  // Usage errors: a choice of the UTF-8 mode without it, a choice that is not one.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-m", "a.htm"},
                                               {"--no-marks", "a.htm"},
                                               {"--no-wrap", "a.htm"},
                                               {"--links=end", "a.htm"},
                                               {"-u", "--links=all", "a.htm"}}) {
    ::testing::internal::CaptureStderr();
    // Parsing stands between the two capture calls so that the usage message can be examined and
    // stays out of the test's own output.
    const cli::ParsedCommandLine parsed = Parse(args);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(parsed.exit_status, 2) << args[0];
    // The row that begins with -u has the mode it needs and fails on its value; the others fail
    // for want of the mode, whatever their value.
    EXPECT_NE(error.find(args[0] == "-u" ? "'all' is not inline, end or none" : "needs -u"),
              std::string::npos)
        << error;
  }
}

}  // namespace plaindoc::testing
