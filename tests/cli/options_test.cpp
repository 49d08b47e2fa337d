// The command line read into options, without running a conversion.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plaindoc::testing {
namespace {

cli::ParsedCommandLine Parse(std::vector<std::string> args) {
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
    ASSERT_FALSE(parsed.exit_status) << c.args.front();
    EXPECT_EQ(parsed.options.mode, c.mode) << c.args.front();
  }
  EXPECT_EQ(Parse({"-uw", "40", "-"}).options.line_length, 40);
}

}  // namespace
}  // namespace plaindoc::testing
