#include "batch/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "batch/errors.h"

namespace plaindoc {

namespace {

bool IsReadOnlyFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw PlaindocError("Stream write error");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Closes the descriptor however the write ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

const std::string& OutputWriter::Format(const OutputLines& lines) {
  buffer_.clear();
  buffer_.reserve(lines.Bytes().size() + 2 * lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    buffer_ += lines[i];
    buffer_ += "\r\n";
  }
  return buffer_;
}

void OutputWriter::Save(const std::string& path, const OutputLines& lines) {
  const std::string& bytes = Format(lines);
  if (IsReadOnlyFile(path)) throw PlaindocError("Cannot create file " + path);
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) throw PlaindocError("Cannot create file " + path);
  WriteAll(fd.get(), bytes);
  if (::close(fd.release()) != 0) throw PlaindocError("Stream write error");
}

void OutputWriter::Write(int fd, const OutputLines& lines) {
  WriteAll(fd, Format(lines));
}

std::string FormatOutput(const OutputLines& lines) {
  return OutputWriter().Format(lines);
}

void SaveOutputFile(const std::string& path, const OutputLines& lines) {
  OutputWriter().Save(path, lines);
}

void WriteOutput(int fd, const OutputLines& lines) {
  OutputWriter().Write(fd, lines);
}

}  // namespace plaindoc
