/*
 * Chooses where each file's text goes, runs the conversion and totals the sizes of those within
 * the limit.
 */
#include "cli/file_converter.h"

#include <unistd.h>

#include "batch/output_path.h"

namespace plaindoc::cli {

// `options` is kept by reference and must outlive this object; `host_` is declared before
// `conversion_`, which is built from it.
FileConverter::FileConverter(const Options& options)
    : options_(options),
      host_(options.line_length),
      conversion_(host_, EngineOptions{.mode = options.mode, .text = options.text}) {}

// Standard input, and every file with --stdout, goes to standard output.
FileConverter::Outcome FileConverter::Convert(const std::string& file) {
  std::string output;
  if (file != "-" && !options_.to_stdout) {
    const auto [dir, name] = SplitPath(file);
    output = OutputPath(dir, name, options_.type);
  }
  if (!conversion_.Convert(file, output, STDOUT_FILENO)) return Outcome::kTooLarge;
  bytes_done_ += conversion_.Size();
  return Outcome::kConverted;
}

}  // namespace plaindoc::cli
