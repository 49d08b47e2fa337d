/*
 * Opens a path or borrows a descriptor, and reads from it. The path constructor also records size,
 * kind and identity. Close leaves a borrowed descriptor open, and ReadWhole fails where ReadUpTo
 * would accept an early end.
 */
#include "batch/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "batch/errors.h"

namespace plaindoc {

InputFile::InputFile(const std::string& path) : owned_(true) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw InputOpenError(errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    // Taken before close, which may change errno. A folder opens for reading without an error, so
    // it is refused here.
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd_);
    throw InputOpenError(err);
  }
  size_ = st.st_size;
  stream_ = !S_ISREG(st.st_mode);
  identity_ = FileIdentity{st.st_dev, st.st_ino};
}

InputFile InputFile::FromDescriptor(int fd) {
  return InputFile(fd, false);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_),
      owned_(other.owned_),
      stream_(other.stream_),
      size_(other.size_),
      identity_(other.identity_) {
  other.fd_ = -1;
}

InputFile::~InputFile() {
  Close();
}

void InputFile::Close() {
  if (owned_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void InputFile::ReadWhole(std::span<char> into) {
  if (ReadUpTo(into) < into.size()) throw IoError(kReadBeyondEnd);
}

std::size_t InputFile::ReadUpTo(std::span<char> into) {
  std::size_t done = 0;
  // One read may give less than asked: 4, 2 and then 0 bytes into a buffer of 10 return 6.
  while (done < into.size()) {
    const ssize_t n = ::read(fd_, into.data() + done, into.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoErrorFromErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace plaindoc
