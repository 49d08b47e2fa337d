#pragma once

#include <cstdint>
#include <string>

#include "batch/file_conversion.h"
#include "batch/fixed_line_length_host.h"
#include "cli/options.h"

namespace plaindoc::cli {

// Converts the command line's files one at a time through the conversion every
// front end shares: same engine, size limit, output name and format as the window.
class FileConverter {
 public:
  explicit FileConverter(const Options& options);

  enum class Outcome { kConverted, kTooLarge };

  // Converts `file` ("-" is standard input). Raises PlaindocError when a file
  // operation fails; a file over the size limit is refused, not an error.
  Outcome Convert(const std::string& file);

  TextMode mode() const { return options_.mode; }

  // Bytes of the files converted so far.
  std::int64_t bytes_done() const { return bytes_done_; }

 private:
  const Options& options_;
  FixedLineLengthHost host_;
  FileConversion conversion_;
  std::int64_t bytes_done_ = 0;
};

}  // namespace plaindoc::cli
