#include "batch/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "batch/errors.h"

namespace plaindoc {

namespace {

// The process's file creation mask, read without changing it (umask() would, for a
// moment, for every thread).
mode_t CreationMask() {
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("Umask:"))
        return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return static_cast<mode_t>(022);
  }();
  return mask;
}

// The file that a save really replaces: a link's target, so that a link stays a link.
std::string RealTarget(const std::string& path) {
  std::error_code error;
  const auto target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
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

// Writes `bytes` and closes the file: "Stream write error" when either fails.
void WriteAndClose(Descriptor& fd, std::string_view bytes) {
  WriteAll(fd.get(), bytes);
  if (::close(fd.release()) != 0) throw PlaindocError("Stream write error");
}

// Removes the file at `path` when it goes, unless it is kept.
struct RemovedUnlessKept {
  const std::string& path;
  bool kept = false;
  ~RemovedUnlessKept() {
    if (!kept) ::unlink(path.c_str());
  }
};

// Truncates the existing file `target` and writes `bytes`; errors name `path`.
void WriteInPlace(const std::string& target, const std::string& path, std::string_view bytes) {
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) throw PlaindocError("Cannot create file " + path);
  WriteAndClose(fd, bytes);
}

}  // namespace

// An output that replaces an old file is written to a temporary file beside it and
// then put in its place, so that a failed write (a full disk) leaves the old file
// whole. Most outputs are new: they are created where they belong, and removed
// again when the write fails. The lines hold their line ends already: the file is
// their bytes as they stand.
void OutputWriter::Save(const std::string& path, const OutputLines& lines) {
  const std::string_view bytes = lines.Bytes();
  if (Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      fd.get() >= 0) {
    RemovedUnlessKept new_file{path};
    WriteAndClose(fd, bytes);
    new_file.kept = true;
    return;
  }
  const std::string target = RealTarget(path);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // A file without write permission is read-only, also for root.
  if (exists && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
    throw PlaindocError("Cannot create file " + path);
  }
  if (exists && S_ISDIR(st.st_mode)) throw PlaindocError("Cannot create file " + path);
  // A device or a pipe cannot be replaced; it is written as it is.
  if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(target, path, bytes);

  const std::filesystem::path place(target);
  std::string temp_name = ".";
  temp_name += place.filename().string();
  temp_name += ".XXXXXX";
  std::string temp = (place.parent_path() / temp_name).string();
  Descriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) {
    // A folder that takes no new files may still hold a writable output: it is
    // then written in place.
    if (!exists) throw PlaindocError("Cannot create file " + path);
    return WriteInPlace(target, path, bytes);
  }
  // The temporary file goes whatever happens, unless it has become the output.
  RemovedUnlessKept temp_file{temp};
  ::fchmod(fd.get(), exists ? (st.st_mode & 07777) : (0666 & ~CreationMask()));
  WriteAndClose(fd, bytes);
  if (::rename(temp.c_str(), target.c_str()) != 0)
    throw PlaindocError("Cannot create file " + path);
  temp_file.kept = true;
}

void OutputWriter::Write(int fd, const OutputLines& lines) {
  WriteAll(fd, lines.Bytes());
}

std::string FormatOutput(const OutputLines& lines) {
  return std::string(OutputWriter::Format(lines));
}

void SaveOutputFile(const std::string& path, const OutputLines& lines) {
  OutputWriter().Save(path, lines);
}

void WriteOutput(int fd, const OutputLines& lines) {
  OutputWriter().Write(fd, lines);
}

}  // namespace plaindoc
