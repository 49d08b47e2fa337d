// plaindoc-convert run for real on files in a temporary directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "temp_dir.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

class ConvertCli : public ::testing::Test {
 protected:
  // Runs plaindoc-convert in the temporary directory with `args` (shell words).
  RunResult Run(const std::string& args, const std::string& input = "") {
    WriteFile(dir_ / ".stdin", input);
    const std::string command = "cd '" + dir_.path().string() + "' && '" PLAINDOC_CONVERT_EXE "' " +
                                args + " <.stdin >.stdout 2>.stderr";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir_ / ".stdout"),
            ReadFile(dir_ / ".stderr")};
  }

  std::string At(std::string_view name) const { return dir_ / name; }
  void Write(std::string_view name, std::string_view bytes) { WriteFile(At(name), bytes); }
  std::string Read(std::string_view name) const { return ReadFile(At(name)); }
  bool Exists(std::string_view name) const { return std::filesystem::exists(At(name)); }

  TempDir dir_;
};

TEST_F(ConvertCli, ConvertsEachFileNextToItsInput) {
  std::filesystem::create_directory(At("sub"));
  Write("a.htm", "<h1>A</h1>");
  Write("sub/b.html", "b");
  Write("README", "no dot");
  Write("sub/b.txt", "an older output, replaced");
  const RunResult r = Run("a.htm sub/b.html README");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Read("a.txt"), "-===A===-\r\n");
  EXPECT_EQ(Read("sub/b.txt"), "b\r\n");
  EXPECT_EQ(Read("README.txt"), "no dot\r\n");
}

TEST_F(ConvertCli, TypeOptionNamesTheOutputAndMayReplaceTheInput) {
  Write("page.htm", "<b>x</b>");
  EXPECT_EQ(Run("-t out page.htm").status, 0);
  EXPECT_EQ(Read("page.out"), "_x_\r\n");
  EXPECT_EQ(Run("--type htm page.htm").status, 0);
  EXPECT_EQ(Read("page.htm"), "_x_\r\n");
}

TEST_F(ConvertCli, LineLengthIsReadLikeTheWindowsControl) {
  const std::string text(300, 'x');
  Write("long.htm", text);
  struct Case {
    const char* arg;
    std::size_t first_line;
  };
  const Case cases[] = {
      {"", 79},        {"-w 40", 40},
      {"-w 999", 250}, {"-w 5", 32},
      {"-w abc", 32},  // no number: the smallest length
      {"-w +50", 50},  {"--line-length ' $40'", 64},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(std::string(c.arg) + " long.htm").status, 0) << c.arg;
    EXPECT_EQ(Read("long.txt").find("\r\n"), c.first_line) << c.arg;
  }
}

TEST_F(ConvertCli, TooLargeFileIsRefusedAndTheOthersConverted) {
  Write("big.htm", std::string(409601, 'x'));
  Write("limit.htm", std::string(409600, 'x'));
  Write("small.htm", "small");
  const RunResult r = Run("big.htm limit.htm small.htm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: big.htm: This file is larger than 409600 bytes and cannot be "
            "converted. \nContact the author and ask for a better version! "
            "https://plaindoc.example.org/\n");
  EXPECT_FALSE(Exists("big.txt"));
  EXPECT_EQ(Read("limit.txt").size(), 409600u + 2 * (409600u / 79 + 1));
  EXPECT_EQ(Read("small.txt"), "small\r\n");
}

TEST_F(ConvertCli, ErrorsNameTheFileAndTheRestGoesOn) {
  Write("ok.htm", "ok");
  Write("locked.htm", "locked");
  Write("locked.txt", "keep");
  std::filesystem::permissions(At("locked.txt"), std::filesystem::perms::owner_read);
  const RunResult r = Run("missing.htm locked.htm ok.htm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "plaindoc-convert: missing.htm: File not found.\n"
            "plaindoc-convert: locked.htm: Cannot create file locked.txt.\n");
  EXPECT_EQ(Read("locked.txt"), "keep");
  EXPECT_EQ(Read("ok.txt"), "ok\r\n");
}

TEST_F(ConvertCli, ParallelJobsReportInTheOrderOfTheFiles) {
  std::string args = "-j 3";
  std::string expected_err;
  for (int i = 0; i < 40; ++i) {
    const std::string name = std::string("f").append(std::to_string(i)).append(".htm");
    if (i % 7 == 3) {
      expected_err += "plaindoc-convert: " + name + ": File not found.\n";
    } else {
      Write(name, std::string(1000 + 997 * i, 'a' + i % 26));
    }
    args += " " + name;
  }
  const RunResult r = Run(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, expected_err);
  for (int i = 0; i < 40; ++i) {
    if (i % 7 == 3) continue;
    const std::string out = Read(std::string("f").append(std::to_string(i)).append(".txt"));
    EXPECT_EQ(out.size(), 1000 + 997 * i + 2 * ((1000 + 997 * i + 78) / 79)) << i;
  }
  EXPECT_EQ(Run("-j 0 f0.htm").status, 2);
}

TEST_F(ConvertCli, ReadOnlyInputConvertsNormally) {
  Write("ro.htm", "read only");
  std::filesystem::permissions(At("ro.htm"), std::filesystem::perms::owner_read);
  EXPECT_EQ(Run("ro.htm").status, 0);
  EXPECT_EQ(Read("ro.txt"), "read only\r\n");
}

TEST_F(ConvertCli, StandardInputAndStandardOutput) {
  RunResult r = Run("-", "<p>a&#0;b");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("\r\na\0b\r\n", 7));  // the NUL is kept

  Write("one.htm", "one");
  Write("two.htm", "two");
  r = Run("--stdout one.htm two.htm");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "one\r\ntwo\r\n");
  EXPECT_FALSE(Exists("one.txt"));

  r = Run("-", std::string(409601, 'x'));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("plaindoc-convert: -: This file is larger"), std::string::npos);
}

TEST_F(ConvertCli, UsageHelpAndVersion) {
  EXPECT_EQ(Run("").status, 2);  // no FILE
  EXPECT_EQ(Run("--no-such-option a.htm").status, 2);
  EXPECT_EQ(Run("-w").status, 2);
  const RunResult help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--line-length"), std::string::npos);
  EXPECT_NE(help.out.find("-u,--utf8"), std::string::npos);
  const RunResult version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("plaindoc-convert ", 0), 0u);
}

}  // namespace
}  // namespace plaindoc::testing
