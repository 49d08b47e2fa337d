// plaindoc-convert: converts HTML files to plain text from the command line, with
// the same conversion, engine, size limit, output naming and format as the window.
#include <csignal>

#include "batch/safe_file.h"
#include "cli/batch_runner.h"
#include "cli/options.h"

int main(int argc, char** argv) {
  const plaindoc::cli::ParsedCommandLine parsed = plaindoc::cli::ParseCommandLine(argc, argv);
  if (parsed.exit_status) return *parsed.exit_status;
  // Ctrl-C or a kill leaves no file half written: exit status 130 or 143.
  plaindoc::EndWritesOnSignals({SIGINT, SIGTERM});
  return plaindoc::cli::RunBatch(parsed.options);
}
