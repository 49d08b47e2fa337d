#include "batch/hidden_names.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plaindoc {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string HiddenName(const std::string& name, int slot) {
  std::string hidden(1, '.');
  hidden.append(name, 0, 200);
  hidden += ".plaindoc-";
  hidden += static_cast<char>('0' + slot);
  return hidden;
}

bool HoldAsInProgress(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  // Where the file system keeps no locks nobody can clear the file either.
  return errno != EWOULDBLOCK;
}

bool ClearLeftover(int dir, const std::string& hidden) {
  struct stat named {};
  if (::fstatat(dir, hidden.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISREG(named.st_mode) || named.st_nlink != 1) return false;
  // Opened only to lock it: never through a link, never waiting on a pipe that took
  // the name meanwhile.
  const int fd =
      ::openat(dir, hidden.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat opened {};
  bool cleared = false;
  if (::fstat(fd, &opened) == 0 && SameFile(opened, named) && S_ISREG(opened.st_mode) &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Locked now, so no write holds it; the name must still be this file.
    struct stat again {};
    if (::fstatat(dir, hidden.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0) {
      cleared = errno == ENOENT;
    } else if (SameFile(again, opened) && again.st_nlink == 1) {
      cleared = ::unlinkat(dir, hidden.c_str(), 0) == 0 || errno == ENOENT;
    }
  }
  ::close(fd);
  return cleared;
}

}  // namespace plaindoc
