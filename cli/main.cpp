// plaindoc-convert: converts HTML files to plain text from the command line, with
// the same engine, size limit, output naming and format as the window.
#include <cstdio>
#include <string>

#include "batch/errors.h"
#include "batch/messages.h"
#include "cli/file_converter.h"
#include "cli/options.h"
#include "cli/progress_display.h"

namespace {

// Messages are one line on a terminal: the CR LF of a two-line message becomes LF.
void Report(const std::string& file, std::string message) {
  for (std::size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n")) {
    message.erase(at, 1);
  }
  std::fprintf(stderr, "plaindoc-convert: %s: %s\n", file.c_str(), message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  using plaindoc::cli::FileConverter;
  const plaindoc::cli::ParsedCommandLine parsed = plaindoc::cli::ParseCommandLine(argc, argv);
  if (parsed.exit_status) return *parsed.exit_status;
  const plaindoc::cli::Options& options = parsed.options;

  FileConverter converter(options);
  plaindoc::cli::ProgressDisplay progress(stderr, options.files.size());
  int status = 0;
  std::size_t done = 0;
  for (const std::string& file : options.files) {
    try {
      if (converter.Convert(file) == FileConverter::Outcome::kTooLarge) {
        progress.Clear();
        Report(file, plaindoc::TooLargeMessage());
        status = 1;
      }
    } catch (const plaindoc::PlaindocError& e) {
      progress.Clear();
      Report(file, std::string(e.what()) + ".");
      status = 1;
    }
    progress.Update(++done, converter.bytes_done());
  }
  return status;
}
