// plaindoc-convert: converts HTML files to plain text from the command line, with
// the same conversion, engine, size limit, output naming and format as the window.
#include <csignal>

#include "batch/safe_file.h"
#include "cli/batch_runner.h"
#include "cli/options.h"

int main(int argc, char** argv) {
  const plaindoc::cli::ParsedCommandLine parsed = plaindoc::cli::ParseCommandLine(argc, argv);
  if (parsed.exit_status) return *parsed.exit_status;
  // Ctrl-C, a kill, a closed terminal or pipe leave no hidden file: exit status 128
  // + the signal's number (130 for Ctrl-C, 143 for a kill).
  plaindoc::EndWritesOnSignals({SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE});
  return plaindoc::cli::RunBatch(parsed.options);
}
