#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plaindoc/limits.h"

namespace plaindoc::cli {

struct Options {
  int line_length = kDefaultLineLength;
  std::string type{kDefaultOutputType};
  bool to_stdout = false;
  TextMode mode = TextMode::kEightBit;
  TextChoices text;                // the UTF-8 mode's choices: main content, marks, wrapping, links
  unsigned jobs = 0;               // files converted at once; 0: one per processor core
  bool recursive = false;          // a folder stands for the files below it
  std::string mask{kWebPageMask};  // which files below a folder are converted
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
