#include "batch/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/errors.h"

namespace plaindoc {

void SaveOutput(const std::string& path, const OutputLines& lines,
                std::optional<FileIdentity> input) {
  try {
    WriteFileSafely(path, {lines.Bytes()}, {.input = input});
  } catch (const SafeWriteError& e) {
    if (e.stage() == SafeWriteError::Stage::kWrite) {
      throw PlaindocError("Stream write error", e.reason());
    }
    throw PlaindocError("Cannot create file " + path, e.reason());
  }
}

void WriteOutput(int fd, const OutputLines& lines) {
  for (std::string_view bytes = lines.Bytes(); !bytes.empty();) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw PlaindocError("Stream write error", std::strerror(n < 0 ? errno : ENOSPC));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace plaindoc
