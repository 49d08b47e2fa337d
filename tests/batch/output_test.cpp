#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "batch/errors.h"
#include "batch/output_file.h"
#include "batch/output_path.h"
#include "temp_dir.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

TEST(OutputPath, ReplacesWhatFollowsTheLastDot) {
  struct Case {
    const char* dir;
    const char* name;
    const char* type;
    const char* path;
  };
  const Case cases[] = {
      {"/web", "index.html", "txt", "/web/index.txt"},
      {"/", "index.html", "txt", "/index.txt"},  // no second "/" after a root
      {"/web/", "a.b.htm", "txt", "/web/a.b.txt"},
      {"/web", "README", "txt", "/web/README.txt"},  // no ".": one is added
      {"/web", "page.htm", "htm", "/web/page.htm"},  // replaces the input itself
      {"/web", ".profile", "txt", "/web/.txt"},
      {"/web", "trailing.", "txt", "/web/trailing.txt"},
      {"/web", "page.htm", "", "/web/page."},
      {"", "page.htm", "txt", "page.txt"},  // no directory: the current one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutputPath(c.dir, c.name, c.type), c.path) << c.dir << " + " << c.name;
  }
}

OutputLines LinesFrom(std::initializer_list<std::string_view> lines) {
  OutputLines out;
  for (std::string_view line : lines) out.Append(line);
  return out;
}

std::string Bytes(const OutputLines& lines) {
  return std::string(lines.Bytes());
}

TEST(OutputFormat, EveryLineEndsWithCrLfAndNothingElse) {
  EXPECT_EQ(Bytes(LinesFrom({"ab", "cd"})), "ab\r\ncd\r\n");
  EXPECT_EQ(Bytes(LinesFrom({})), "");
  EXPECT_EQ(Bytes(LinesFrom({"", ""})), "\r\n\r\n");
}

// The lines are copied into a buffer with room to spare: none of the room, and
// nothing of the lines before a Clear, is output.
TEST(OutputFormat, LinesStayWholeAsTheBufferGrowsAndAfterClear) {
  OutputLines out;
  std::string expected;
  std::string last;
  for (std::size_t i = 0; i < 1000; ++i) {
    last = std::string(i % 5, ' ') + std::string(i % 97, static_cast<char>('a' + i % 26));
    out.AppendPadded(i % 5, std::string_view(last).substr(i % 5));
    expected += last + "\r\n";
  }
  EXPECT_EQ(Bytes(out), expected);
  ASSERT_EQ(out.size(), 1000u);
  EXPECT_EQ(out[999], last);
  out.Clear();
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(Bytes(out), "");
  out.Append("x");
  EXPECT_EQ(Bytes(out), "x\r\n");
  EXPECT_EQ(out[0], "x");
}

TEST(OutputFormat, NulBytesDoNotEndTheText) {
  using namespace std::string_literals;
  EXPECT_EQ(Bytes(LinesFrom({"one", "t\0o"s, "three"})), "one\r\nt\0o\r\nthree\r\n"s);
}

TEST(SaveOutput, ReplacesAnExistingFileAndLeavesNothingBeside) {
  TempDir dir;
  WriteFile(dir / "out.txt", "old contents that are longer");
  std::filesystem::permissions(
      dir / "out.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  SaveOutput(dir / "out.txt", LinesFrom({"new"}));
  EXPECT_EQ(ReadFile(dir / "out.txt"), "new\r\n");
  EXPECT_EQ(std::filesystem::status(dir / "out.txt").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Each refusal names the path, says why, and leaves whatever was there as it was.
TEST(SaveOutput, RefusalsNameThePathAndTheReason) {
  namespace fs = std::filesystem;
  TempDir dir;
  WriteFile(dir / "locked.txt", "keep");
  fs::permissions(dir / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(dir / "folder.txt");
  WriteFile(dir / "notes", "the link's target");
  fs::create_symlink(dir / "notes", dir / "link.txt");
  WriteFile(dir / "page.htm", "<p>the input");
  struct stat input {};
  ::stat((dir / "page.htm").c_str(), &input);
  const FileIdentity page{input.st_dev, input.st_ino};
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {dir / "locked.txt", "Permission denied"},
      {dir / "missing/out.txt", "No such file or directory"},
      {dir / "folder.txt", "Is a directory"},
      {dir / "link.txt", "Is a symbolic link"},
      {dir / "page.htm", "Is the input file"},
  };
  for (const Case& c : cases) {
    try {
      SaveOutput(c.path, LinesFrom({"x"}), page);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const PlaindocError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + c.path);
      EXPECT_EQ(e.reason(), c.reason) << c.path;
    }
  }
  EXPECT_EQ(ReadFile(dir / "locked.txt"), "keep");
  EXPECT_EQ(ReadFile(dir / "notes"), "the link's target");
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadFile(dir / "page.htm"), "<p>the input");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 5);
}

TEST(SaveOutput, ANewFileHasThePermissionsTheCreationMaskLeaves) {
  TempDir dir;
  const mode_t old_mask = ::umask(027);
  SaveOutput(dir / "new.txt", LinesFrom({"x"}));
  ::umask(old_mask);
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(dir / "new.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(SaveOutput, AFullDeviceIsAStreamWriteError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  try {
    SaveOutput("/dev/full", LinesFrom({"x"}));
    ADD_FAILURE() << "no error";
  } catch (const PlaindocError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
    EXPECT_EQ(e.Detailed(), "Stream write error: No space left on device");
  }
}

}  // namespace
}  // namespace plaindoc::testing
