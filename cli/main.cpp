// plaindoc-convert: converts HTML files to plain text from the command line, with
// the same run, engine, size limit, output naming and format as the window.
#include "cli/batch_runner.h"
#include "cli/options.h"

int main(int argc, char** argv) {
  const plaindoc::cli::ParsedCommandLine parsed = plaindoc::cli::ParseCommandLine(argc, argv);
  if (parsed.exit_status) return *parsed.exit_status;
  return plaindoc::cli::RunBatch(parsed.options);
}
