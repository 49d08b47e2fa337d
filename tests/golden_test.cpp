// Whole documents against their expected output files, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "batch/output_file.h"
#include "temp_dir.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

// Each row becomes one test of the suite: its name picks a pair of files in PLAINDOC_GOLDEN_DIR,
// the engine converts the .html one at the row's width and mode, and the lines collected must
// equal the .txt one exactly.
struct Golden {
  const char* name;  // NAME.html converts to NAME.txt
  int line_length;
  TextMode mode = TextMode::kEightBit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Golden's namespace;
// without it a failure would print the row as raw bytes.
void PrintTo(const Golden& golden, std::ostream* out) {
  *out << golden.name;
}

class GoldenDocument : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenDocument, ConvertsToItsExpectedFile) {
  const std::string base = std::string(PLAINDOC_GOLDEN_DIR) + "/" + GetParam().name;
  TestHost host(GetParam().line_length);
  Converter converter(host, {.mode = GetParam().mode});
  converter.ScanDocument(converter.Load(ReadFile(base + ".html")));
  const std::string expected = ReadFile(base + ".txt");
  const std::string actual = std::string(converter.Lines().Bytes());
  EXPECT_EQ(actual, expected) << "expected:\n"
                              << Visible(expected) << "\nactual:\n"
                              << Visible(actual);
}

INSTANTIATE_TEST_SUITE_P(Documents, GoldenDocument,
                         ::testing::Values(Golden{"sample", 79}, Golden{"features", 40},
                                           Golden{"today", 40, TextMode::kUtf8},
                                           Golden{"layout", 40, TextMode::kUtf8},
                                           Golden{"reference-page", 79, TextMode::kUtf8}),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // so "reference-page" runs as "reference_page" while its files keep the
                           // hyphen.
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace plaindoc::testing
