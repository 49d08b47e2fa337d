/*
 * Checks that system error numbers and the runtime's own codes both turn into an IoError with the
 * expected code and text. Numbers that have a runtime counterpart are folded onto it, so several
 * share one code though their texts may differ; the others keep their own number.
 */
#include "batch/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace plaindoc {
namespace {

TEST(IoErrors, ErrnoMapsToTheRuntimeCodeAndMessage) {
  struct Case {
    int err;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {ENOENT, 2, "File not found"},
      {ENOTDIR, 3, "Invalid filename"},
      {ENAMETOOLONG, 3, "File name too long"},
      {EINVAL, 3, "Invalid filename"},
      {EMFILE, 4, "Too many open files"},
      {ENFILE, 4, "Too many open files"},
      {EACCES, 5, "File access denied"},
      {EPERM, 5, "File access denied"},
      {EROFS, 5, "File access denied"},
      {EISDIR, 5, "File access denied"},
      {ENOSPC, 101, "Disk full"},
      {EIO, EIO, "I/O error 5"},  // no code of its own: its number, although 5 is a code
      {ETXTBSY, ETXTBSY, "I/O error 26"},
      {100, 100, "I/O error 100"},  // errno 100 is not the runtime's short read
  };
  for (const Case& c : cases) {
    const IoError error = IoErrorFromErrno(c.err);
    EXPECT_EQ(error.code(), c.code) << "errno " << c.err;
    EXPECT_STREQ(error.what(), c.message) << "errno " << c.err;
  }
}

TEST(IoErrors, RuntimeCodesHaveTheirOwnMessages) {
  EXPECT_STREQ(IoError(kReadBeyondEnd).what(), "Read beyond end of file");
  EXPECT_STREQ(IoError(106).what(), "Invalid numeric input");
  // 32 has no text of its own, so it gets the general form with the number in it.
  EXPECT_STREQ(IoError(32).what(), "I/O error 32");
}

}  // namespace
}  // namespace plaindoc
