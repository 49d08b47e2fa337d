#pragma once

#include <string>
#include <string_view>

#include "engine/output_lines.h"

namespace plaindoc {

// Writes output files: every line followed by CR LF, nothing else; a NUL byte is
// written like any other. The bytes go out straight from the lines' own buffer,
// which holds their line ends.
class OutputWriter {
 public:
  // Creates the output file at `path`, replacing an existing one, and writes
  // `lines`. Raises "Cannot create file <path>" when it cannot be created (a file
  // without any write permission bit counts as read-only, also for root), and
  // "Stream write error" when not every byte could be written.
  void Save(const std::string& path, const OutputLines& lines);

  // Writes `lines` to a descriptor the caller owns.
  void Write(int fd, const OutputLines& lines);

  // The bytes of the output file of `lines`, valid while `lines` is unchanged.
  static std::string_view Format(const OutputLines& lines) { return lines.Bytes(); }
};

// The same, each with a writer of its own.
std::string FormatOutput(const OutputLines& lines);
void SaveOutputFile(const std::string& path, const OutputLines& lines);
void WriteOutput(int fd, const OutputLines& lines);

}  // namespace plaindoc
