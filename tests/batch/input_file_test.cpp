/*
 * Opens real files in a temporary directory through InputFile and checks sizes, bytes and the
 * messages of failures. ReadWhole fills the buffer the caller has sized, so a test can ask for
 * more than the file holds.
 */
#include "batch/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "batch/errors.h"
#include "temp_dir.h"

namespace plaindoc::testing {
namespace {

// The text of the PlaindocError that `action` raises, or a marker when it raises none; other
// exceptions pass through.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const PlaindocError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(InputFile, ReadsTheWholeFileInOneBlock) {
  TempDir dir;
  // The length is given because the literal alone would end at its NUL.
  WriteFile(dir / "in.htm", std::string("a\0b", 3));
  InputFile input(dir / "in.htm");
  ASSERT_EQ(input.Size(), 3);
  std::vector<char> buffer(3);
  input.ReadWhole(buffer);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string("a\0b", 3));
}

TEST(InputFile, AReadOnlyFileIsReadNormally) {
  TempDir dir;
  WriteFile(dir / "ro.htm", "text");
  std::filesystem::permissions(dir / "ro.htm", std::filesystem::perms::owner_read);
  InputFile input(dir / "ro.htm");
  EXPECT_EQ(input.Size(), 4);
}

TEST(InputFile, FailuresGiveTheIoMessages) {
  TempDir dir;
  WriteFile(dir / "short.htm", "abc");
  EXPECT_EQ(MessageOf([&] { InputFile(dir / "missing.htm"); }), "File not found");
  EXPECT_EQ(MessageOf([&] { InputFile(dir.path().string()); }), "File access denied");
  EXPECT_EQ(MessageOf([&] { InputFile(dir / "short.htm/x"); }), "Invalid filename");
  // A file that shrank after its size was taken.
  EXPECT_EQ(MessageOf([&] {
              InputFile input(dir / "short.htm");
              // Ten bytes asked of a file of three play the part of the shrinking.
              std::vector<char> buffer(10);
              input.ReadWhole(buffer);
            }),
            "Read beyond end of file");
}

}  // namespace
}  // namespace plaindoc::testing
