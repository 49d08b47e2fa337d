#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/safe_file.h"
#include "engine/output_lines.h"

namespace plaindoc {

// Output files: every line followed by CR LF, nothing else; a NUL byte is written
// like any other. The bytes go out straight from the lines' own buffer, which
// holds their line ends.

// Makes the output file at `path` through the safe writer from the lines that
// `scan` hands the sink it is given, written as they come, replacing an existing
// file but never `input`, the file converted. When `scan` returns false or raises,
// the old file stays as it was. Raises "Cannot create file <path>" when the new file
// cannot be made or put in place (a folder, a link, a read-only file or the input at
// that name; no room or no permission), "Stream write error" when not every byte
// could be written; both carry the system's reason. Returns what `scan` returned.
bool SaveOutput(const std::string& path, const std::function<bool(LineSink&)>& scan,
                std::optional<FileIdentity> input = std::nullopt);

// The same with lines held whole.
void SaveOutput(const std::string& path, const OutputLines& lines,
                std::optional<FileIdentity> input = std::nullopt);

// Lines written to a descriptor the caller owns, as they come. Raises "Stream write
// error".
class DescriptorSink final : public LineSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  void Take(std::string_view bytes) override;

 private:
  int fd_;
};

// Writes `lines` to a descriptor the caller owns.
void WriteOutput(int fd, const OutputLines& lines);

}  // namespace plaindoc
