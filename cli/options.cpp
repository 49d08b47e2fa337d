#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <thread>

#include "batch/line_length.h"

namespace plaindoc::cli {

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  CLI::App app(
      "Converts HTML documents to plain text files with a fixed maximum line length.\n"
      "Each FILE is converted into a file next to it, named after it with the output\n"
      "type as its extension; an existing file of that name is replaced. Files larger\n"
      "than 409600 bytes are refused. \"-\" reads standard input and writes standard output.",
      "plaindoc-convert");
  app.set_version_flag("--version", "plaindoc-convert " PLAINDOC_VERSION);

  ParsedCommandLine parsed;
  Options& options = parsed.options;
  std::string line_length = std::to_string(kDefaultLineLength);
  app.add_option("-w,--line-length", line_length,
                 "Maximum line length, brought into 32..250 (default 79)");
  app.add_option("-t,--type", options.type, "Output file type, the extension of the outputs")
      ->capture_default_str();
  app.add_flag("--stdout", options.to_stdout,
               "Write every output to standard output, one file after the other");
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  app.add_option("-j,--jobs", options.jobs,
                 "Files converted at once (default: the number of processor cores)")
      ->check(CLI::PositiveNumber);
  app.add_option("FILE", options.files, "HTML files to convert; - for standard input")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    parsed.exit_status = status == 0 ? 0 : 2;
    return parsed;
  }
  options.line_length = ReadLineLength(line_length);
  return parsed;
}

}  // namespace plaindoc::cli
