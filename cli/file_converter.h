#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "batch/conversion_run.h"
#include "cli/options.h"
#include "cli/terminal_front_end.h"

namespace plaindoc::cli {

// Converts the command line's files one at a time, each in a run of its own so that
// a failed file does not stop the others: same run, engine, size limit, output
// name and format as the window.
class FileConverter {
 public:
  explicit FileConverter(const Options& options);

  enum class Outcome { kConverted, kTooLarge };

  // Converts `file` ("-" is standard input). Raises PlaindocError when a file
  // operation fails; a file over the size limit is refused, not an error.
  Outcome Convert(const std::string& file);

  // Bytes of the files converted so far.
  std::int64_t bytes_done() const { return bytes_done_; }

 private:
  Outcome ConvertStandardInput();

  const Options& options_;
  TerminalFrontEnd front_end_;
  ConversionRun run_;
  std::int64_t bytes_done_ = 0;
};

}  // namespace plaindoc::cli
