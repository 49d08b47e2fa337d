#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/run_options.h"

namespace plaindoc::cli {

struct Options : RunOptions {
  unsigned jobs = 0;               // files converted at once; 0: one per processor core
  std::vector<std::string> files;  // "-" is standard input
};

// What the command line asks for, or the exit status to end with at once: 0 after
// --help or --version, 2 after a usage error (both already printed).
struct ParsedCommandLine {
  Options options;
  std::optional<int> exit_status;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace plaindoc::cli
