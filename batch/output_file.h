#pragma once

#include <optional>
#include <string>

#include "batch/safe_file.h"
#include "engine/output_lines.h"

namespace plaindoc {

// Output files: every line followed by CR LF, nothing else; a NUL byte is written
// like any other. The bytes go out straight from the lines' own buffer, which
// holds their line ends.

// Makes the output file at `path` through the safe writer, replacing an existing
// file but never `input`, the file converted. Raises "Cannot create file <path>"
// when the new file cannot be made or put in place (a folder, a link, a read-only
// file or the input at that name; no room or no permission), "Stream write error"
// when not every byte could be written; both carry the system's reason.
void SaveOutput(const std::string& path, const OutputLines& lines,
                std::optional<FileIdentity> input = std::nullopt);

// Writes `lines` to a descriptor the caller owns.
void WriteOutput(int fd, const OutputLines& lines);

}  // namespace plaindoc
