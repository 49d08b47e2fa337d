#include "cli/options.h"

#include <CLI/CLI.hpp>

#include "batch/line_length.h"

namespace plaindoc::cli {

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  CLI::App app(
      "Converts HTML documents to plain text files with a fixed maximum line length.\n"
      "Each FILE is converted into a file next to it, named after it with the output\n"
      "type as its extension; an existing file of that name is replaced. Files larger\n"
      "than 409600 bytes are refused. \"-\" reads standard input and writes standard output.\n"
      "Every output line ends with CR LF.",
      "plaindoc-convert");
  app.set_version_flag("--version", "plaindoc-convert " PLAINDOC_VERSION);
  app.get_formatter()->label("REQUIRED", "");
  app.footer(
      "Exit status: 0 when every file was converted; 1 when a file was refused or\n"
      "could not be read or written (the other files are still converted); 2 when\n"
      "the command line is wrong.\n"
      "\n"
      "Examples:\n"
      "  plaindoc-convert index.html\n"
      "                              Writes index.txt next to index.html.\n"
      "  plaindoc-convert -w 72 -t text *.htm\n"
      "                              Converts the .htm files here at 72 columns into .text files.\n"
      "  plaindoc-convert --stdout page.htm | less\n"
      "                              Shows the conversion of page.htm without writing a file.\n"
      "  plaindoc-convert - < page.htm > page.txt\n"
      "                              Converts standard input into standard output.");

  ParsedCommandLine parsed;
  Options& options = parsed.options;
  std::string line_length = std::to_string(kDefaultLineLength);
  app.add_option("-w,--line-length", line_length,
                 "Maximum line length, brought into 32..250 (default 79)")
      ->type_name("N");
  app.add_option("-t,--type", options.type,
                 "Output file type, the extension of the outputs (default txt)")
      ->type_name("EXT");
  app.add_flag_callback(
      "-u,--utf8", [&options] { options.mode = TextMode::kUtf8; },
      "Convert in the UTF-8 text mode, for today's pages (default: the 8-bit mode)");
  app.add_flag("--stdout", options.to_stdout,
               "Write every output to standard output, one file after the other");
  app.add_option("-j,--jobs", options.jobs,
                 "Files converted at once (default: the number of processor cores)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u).description(""));
  app.add_option("FILE", options.files, "HTML files to convert; - for standard input")
      ->type_name("")
      ->required();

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
