#include "batch/errors.h"

#include <cerrno>

namespace plaindoc {

namespace {

// The runtime's own code for an errno, or 0 when it has none.
int MappedCode(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case ENOSPC:
      return kDiskFull;
    default:
      return 0;
  }
}

}  // namespace

std::string IoMessage(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case kReadBeyondEnd:
      return "Read beyond end of file";
    case kDiskFull:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

IoError IoErrorFromErrno(int err) {
  const int code = MappedCode(err);
  // An errno without a code of its own keeps its number even where that number
  // collides with one of the runtime's codes (errno 100 is not a short read).
  if (code == 0) return IoError(err, "I/O error " + std::to_string(err));
  // The code's own message would blame the name's characters, not its length.
  if (err == ENAMETOOLONG) return IoError(code, "File name too long");
  return IoError(code);
}

}  // namespace plaindoc
