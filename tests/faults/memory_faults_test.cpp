// plaindoc-convert in a small address space: an output far larger than its input
// is written as it is made, never held whole, and a file whose conversion runs
// out of memory is named with its message while the run goes on with the next.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

// Enough for the program and its buffers, far from enough to hold the output of
// the deep lists below (36 MB) or to read the large input (512 MB).
constexpr rlim_t kAddressSpace = rlim_t{48} << 20;

struct RunResult {
  int status;
  std::string err;
};

// Runs plaindoc-convert in `dir` with `args` within kAddressSpace.
RunResult RunSmall(const TempDir& dir, const std::vector<std::string>& args) {
  const std::string err_path = dir / "err.log";
  std::vector<std::string> words = {PLAINDOC_CONVERT_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{kAddressSpace, kAddressSpace};
    if (::chdir(dir.path().c_str()) != 0 || ::setrlimit(RLIMIT_AS, &limit) != 0 ||
        !std::freopen(err_path.c_str(), "w", stderr)) {
      ::_exit(125);
    }
    ::execv(argv[0], argv.data());
    ::_exit(126);
  }
  int raw = 0;
  while (::waitpid(child, &raw, 0) < 0 && errno == EINTR) {
  }
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw), ReadFile(err_path)};
}

std::string Expected(std::string_view html, TextMode mode = TextMode::kEightBit) {
  TestHost host;
  Converter converter(host, {.mode = mode});
  converter.ScanDocument(converter.Load(html));
  return std::string(converter.Lines().Bytes());
}

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "the sanitizers need a large address space"
#else
#define SKIP_UNDER_SANITIZERS()
#endif

TEST(MemoryFaults, DeepListsAreWrittenAsTheyAreMade) {
  SKIP_UNDER_SANITIZERS();
  TempDir dir;
  // Each item is indented past the one before: 54 KB give 36 MB of lines.
  std::string deep;
  for (int i = 0; i < 6000; ++i) deep += "<ul><li>a";
  WriteFile(dir / "deep.htm", deep);
  WriteFile(dir / "ok.htm", "<p>Hello");
  const RunResult run = RunSmall(dir, {"-j", "1", "deep.htm", "ok.htm"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string output = ReadFile(dir / "deep.txt");
  EXPECT_GT(output.size(), std::size_t{30} << 20);
  EXPECT_TRUE(output == Expected(deep));
  EXPECT_EQ(ReadFile(dir / "ok.txt"), Expected("<p>Hello"));
}

TEST(MemoryFaults, AFileOutOfMemoryIsNamedAndTheRunGoesOn) {
  SKIP_UNDER_SANITIZERS();
  TempDir dir;
  // A large input that takes no room on the disk: holes read as NUL bytes.
  WriteFile(dir / "big.htm", "");
  std::filesystem::resize_file(dir / "big.htm", std::uintmax_t{512} << 20);
  WriteFile(dir / "big.txt", "old output");
  WriteFile(dir / "ok.htm", "<p>Hello");
  const RunResult run = RunSmall(dir, {"-u", "-j", "1", "big.htm", "ok.htm"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "plaindoc-convert: big.htm: Not enough memory to convert this file.\n");
  EXPECT_EQ(ReadFile(dir / "big.txt"), "old output");
  EXPECT_EQ(ReadFile(dir / "ok.txt"), Expected("<p>Hello", TextMode::kUtf8));
}

}  // namespace
}  // namespace plaindoc::testing
