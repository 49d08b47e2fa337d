/*
 * Sends lines to a new file through the safe writer, or straight to a descriptor. For a file, each
 * block passes from the scan through a sink into the new file, and the safe writer's errors leave
 * as PlaindocError.
 */
#include "batch/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/errors.h"

namespace plaindoc {

namespace {

// Lines into the new file that the safe writer holds open.
class NewFileSink final : public LineSink {
 public:
  explicit NewFileSink(const NewFile& file) : file_(file) {}
  void Take(std::string_view bytes) override { file_.Write(bytes); }

 private:
  const NewFile& file_;
};

}  // namespace

bool SaveOutput(const std::string& path, const std::function<bool(LineSink&)>& scan,
                std::optional<FileIdentity> input) {
  try {
    return WriteFileSafely(path,
                           [&](const NewFile& file) {
                             NewFileSink sink(file);
                             return scan(sink);
                           },
                           {.input = input});
  } catch (const SafeWriteError& e) {
    // Failures while the bytes go out name no path; those at making or placing the file do.
    if (e.stage() == SafeWriteError::Stage::kWrite) {
      throw PlaindocError("Stream write error", e.reason());
    }
    throw PlaindocError("Cannot create file " + path, e.reason());
  }
}

void SaveOutput(const std::string& path, const OutputLines& lines,
                std::optional<FileIdentity> input) {
  SaveOutput(
      path,
      [&](LineSink& sink) {
        sink.Take(lines.Bytes());
        // False here would make the safe writer drop the new file.
        return true;
      },
      input);
}

void DescriptorSink::Take(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    // Interrupted before any byte went out: the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    // A count of 0 sets no errno, so it is reported as a full disk.
    if (n <= 0) throw PlaindocError("Stream write error", std::strerror(n < 0 ? errno : ENOSPC));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WriteOutput(int fd, const OutputLines& lines) {
  DescriptorSink(fd).Take(lines.Bytes());
}

}  // namespace plaindoc
