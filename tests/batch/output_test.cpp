/*
 * Covers how an output's path is built, how lines are held as bytes, and how SaveOutput puts them
 * in a file's place. Lines are appended to OutputLines and read back as one run of bytes.
 * SaveOutput fills a hidden file in the target's folder and renames it over the target, so the
 * tests count the folder's entries as well as reading the target: a wrong count shows a leftover
 * or a lost file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "batch/errors.h"
#include "batch/output_file.h"
#include "batch/output_path.h"
#include "temp_dir.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

// A dot at either end of the name counts too, so ".profile" keeps nothing before its new type, and
// an empty type leaves the bare dot.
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
  // Lines of 0 to 100 bytes with a changing letter, so that one misplaced when the buffer grows
  // would show.
  for (std::size_t i = 0; i < 1000; ++i) {
    last = std::string(i % 5, ' ') + std::string(i % 97, static_cast<char>('a' + i % 26));
    // The padding goes in as a count and only the rest as text: i = 7 gives two spaces and seven
    // "h".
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
  // Indexing leaves out the CR LF, and counts from 0 again after a Clear.
  EXPECT_EQ(out[0], "x");
}

TEST(OutputFormat, NulBytesDoNotEndTheText) {
  using namespace std::string_literals;
  // The s suffix keeps the full length; the plain literal would be taken as "t" alone.
  EXPECT_EQ(Bytes(LinesFrom({"one", "t\0o"s, "three"})), "one\r\nt\0o\r\nthree\r\n"s);
}

TEST(SaveOutput, ReplacesAnExistingFileAndLeavesNothingBeside) {
  TempDir dir;
  WriteFile(dir / "out.txt", "old contents that are longer");
  // The new file comes from a rename, so it has the old one's permissions only if they are carried
  // over.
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
  // A rename needs only a writable folder, so this refusal must come from the target's own
  // permissions.
  fs::permissions(dir / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(dir / "folder.txt");
  WriteFile(dir / "notes", "the link's target");
  fs::create_symlink(dir / "notes", dir / "link.txt");
  WriteFile(dir / "page.htm", "<p>the input");
  ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0666), 0);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  const std::string socket_path = dir / "socket.txt";
  // One byte less than the array is copied at most, which leaves a zero from the initialiser as
  // the terminator.
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  struct stat input {};
  ::stat((dir / "page.htm").c_str(), &input);
  // The input is known by device and inode rather than by name, so the spelling of a path does not
  // matter.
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
      // Never opened: a pipe would wait for a reader, a device take the bytes.
      {dir / "pipe.txt", "Is a named pipe"},
      {socket_path, "Is a socket"},
      {"/dev/null", "Is a device"},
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
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.txt"));
  // The seven are locked.txt, folder.txt, notes, link.txt, page.htm, pipe.txt and socket.txt; an
  // eighth would be a hidden file left by a refusal.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 7);
  ::close(socket);
}

TEST(SaveOutput, ANewFileHasThePermissionsTheCreationMaskLeaves) {
  TempDir dir;
  // The mask belongs to the whole process, so it is put back straight after the write. 0666
  // without the bits of 027 is 0640: the owner reads and writes, the group reads.
  const mode_t old_mask = ::umask(027);
  SaveOutput(dir / "new.txt", LinesFrom({"x"}));
  ::umask(old_mask);
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(dir / "new.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

// A write killed between making its hidden file and renaming it leaves that file;
// the next write of the target removes it, and nothing that only looks like one.
TEST(SaveOutput, ClearsALeftoverOfAKilledWriteAndNothingElse) {
  namespace fs = std::filesystem;
  TempDir dir;
  WriteFile(dir / "out.txt", "old");
  WriteFile(dir / ".out.txt.plaindoc-0", "a killed write's whole new file");
  WriteFile(dir / "elsewhere", "a link's target");
  fs::create_symlink(dir / "elsewhere", dir / ".out.txt.plaindoc-1");
  WriteFile(dir / "kept", "a file with a second name");
  // The second name tells this file from a killed write's, which has only the hidden one.
  fs::create_hard_link(dir / "kept", dir / ".out.txt.plaindoc-2");
  // A write in progress in another process holds its file locked.
  WriteFile(dir / ".out.txt.plaindoc-3", "being written");
  // A flock lock belongs to the open file, so it also conflicts with another open of the same file
  // in this process, and no second process is needed.
  const int held = ::open((dir / ".out.txt.plaindoc-3").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  WriteFile(dir / ".out.txt.backup", "the user's own");
  WriteFile(dir / ".out.txt.plaindoc-12", "the user's own");

  SaveOutput(dir / "out.txt", LinesFrom({"new"}));
  EXPECT_EQ(ReadFile(dir / "out.txt"), "new\r\n");
  EXPECT_FALSE(fs::exists(dir / ".out.txt.plaindoc-0"));
  EXPECT_TRUE(fs::is_symlink(dir / ".out.txt.plaindoc-1"));
  EXPECT_EQ(ReadFile(dir / "elsewhere"), "a link's target");
  EXPECT_EQ(ReadFile(dir / ".out.txt.plaindoc-2"), "a file with a second name");
  EXPECT_EQ(ReadFile(dir / ".out.txt.plaindoc-3"), "being written");
  EXPECT_TRUE(fs::exists(dir / ".out.txt.backup"));
  EXPECT_TRUE(fs::exists(dir / ".out.txt.plaindoc-12"));
  // The eight are out.txt, elsewhere, kept, the hidden names 1 to 3, .backup and the one ending in
  // 12.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 8);

  // With every hidden name taken by something else the old file stays as it was.
  fs::create_hard_link(dir / "kept", dir / ".out.txt.plaindoc-0");
  // Names 0 to 3 are now a second name, a link, a second name and a locked file: none may be
  // cleared, so no new file can be made.
  try {
    SaveOutput(dir / "out.txt", LinesFrom({"newer"}));
    ADD_FAILURE() << "no error";
  } catch (const PlaindocError& e) {
    EXPECT_EQ(e.reason(), "File exists");
  }
  EXPECT_EQ(ReadFile(dir / "out.txt"), "new\r\n");
  ::close(held);
}

}  // namespace
}  // namespace plaindoc::testing
