#pragma once

#include <string>

#include "engine/output_lines.h"

namespace plaindoc {

// The bytes of an output file: every line followed by CR LF, nothing else. A NUL
// byte is written like any other.
std::string FormatOutput(const OutputLines& lines);

// Creates the output file at `path`, replacing an existing one, and writes `lines`.
// Raises "Cannot create file <path>" when it cannot be created (a file without any
// write permission bit counts as read-only, also for root), and "Stream write error"
// when not every byte could be written.
void SaveOutputFile(const std::string& path, const OutputLines& lines);

// Writes `lines` in the output format to a descriptor the caller owns.
void WriteOutput(int fd, const OutputLines& lines);

}  // namespace plaindoc
