#pragma once

#include <string>

#include "batch/wildcard.h"
#include "engine/engine_options.h"
#include "plaindoc/limits.h"

namespace plaindoc {

// What every front end that converts named files asks of a run: the conversion,
// where the outputs go and which files a folder stands for.
struct RunOptions {
  int line_length = kDefaultLineLength;
  TextMode mode = TextMode::kEightBit;
  TextChoices text = {};  // the UTF-8 mode's: main content, marks, wrapping, link targets
  std::string type{kDefaultOutputType};  // the outputs' extension
  bool to_stdout = false;                // every output to standard output
  bool recursive = false;                // a folder stands for the files below it
  // The files below a folder that are converted: the run's web pages, which no
  // output ever replaces.
  std::string mask{kWebPageMask};
};

}  // namespace plaindoc
