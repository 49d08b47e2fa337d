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

TEST(OutputFormat, EveryLineEndsWithCrLfAndNothingElse) {
  EXPECT_EQ(FormatOutput(LinesFrom({"ab", "cd"})), "ab\r\ncd\r\n");
  EXPECT_EQ(FormatOutput(LinesFrom({})), "");
  EXPECT_EQ(FormatOutput(LinesFrom({"", ""})), "\r\n\r\n");
}

TEST(OutputFormat, NulBytesDoNotEndTheText) {
  using namespace std::string_literals;
  EXPECT_EQ(FormatOutput(LinesFrom({"one", "t\0o"s, "three"})), "one\r\nt\0o\r\nthree\r\n"s);
}

TEST(SaveOutputFile, ReplacesAnExistingFile) {
  TempDir dir;
  WriteFile(dir / "out.txt", "old contents that are longer");
  SaveOutputFile(dir / "out.txt", LinesFrom({"new"}));
  EXPECT_EQ(ReadFile(dir / "out.txt"), "new\r\n");
}

TEST(SaveOutputFile, CannotCreateNamesThePath) {
  TempDir dir;
  WriteFile(dir / "locked.txt", "keep");
  std::filesystem::permissions(
      dir / "locked.txt", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const std::string missing_dir = dir / "missing/out.txt";
  std::filesystem::create_directory(dir / "folder.txt");
  for (const std::string& path : {dir / "locked.txt", missing_dir, dir / "folder.txt"}) {
    try {
      SaveOutputFile(path, LinesFrom({"x"}));
      ADD_FAILURE() << "no error for " << path;
    } catch (const PlaindocError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
  }
  EXPECT_EQ(ReadFile(dir / "locked.txt"), "keep");
}

TEST(SaveOutputFile, AReplacedFileKeepsItsPermissionsAndLinksStayLinks) {
  TempDir dir;
  WriteFile(dir / "out.txt", "old");
  std::filesystem::permissions(
      dir / "out.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(dir / "out.txt", dir / "link.txt");
  SaveOutputFile(dir / "link.txt", LinesFrom({"new"}));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadFile(dir / "out.txt"), "new\r\n");
  EXPECT_EQ(std::filesystem::status(dir / "out.txt").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Nothing is left behind beside the output.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(SaveOutputFile, ANewFileHasThePermissionsTheCreationMaskLeaves) {
  TempDir dir;
  const mode_t old_mask = ::umask(027);
  SaveOutputFile(dir / "new.txt", LinesFrom({"x"}));
  ::umask(old_mask);
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(dir / "new.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(SaveOutputFile, AFullDiskIsAStreamWriteError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  try {
    SaveOutputFile("/dev/full", LinesFrom({"x"}));
    ADD_FAILURE() << "no error";
  } catch (const PlaindocError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
}

}  // namespace
}  // namespace plaindoc::testing
