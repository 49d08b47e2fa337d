/*
 * Turns argv into Options with CLI11 and settles whether the program ends before any file is
 * touched. CLI11 writes most values straight into the Options to be returned, while the line
 * length and the link targets pass through local strings that validators check and the end of
 * ParseCommandLine converts. Rules that span several options are checked after the parse and
 * thrown as CLI11 errors, so they reach the same handler as its own, which prints the message and
 * sets exit_status.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "batch/line_length.h"
#include "batch/output_path.h"

namespace plaindoc::cli {

namespace {

// The validator of --links asks this only whether a value comes back, and the end of
// ParseCommandLine then takes the value. The match is exact, so "End" is refused. The validator's
// message names the three words and has to follow a change here.
std::optional<LinkTargets> LinkTargetsArgument(std::string_view text) {
  if (text == "inline") return LinkTargets::kInline;
  if (text == "end") return LinkTargets::kEnd;
  if (text == "none") return LinkTargets::kNone;
  return std::nullopt;
}

// CLI11 calls the words it did not expect "extras"; ours are unknown options, since
// every other word is a FILE.
CLI::ExtrasError UnknownOptions(const CLI::ExtrasError& e) {
  // CLI11's message is a sentence, a colon and the words joined by blanks; erasing up to the colon
  // leaves ": --foo --bar".
  std::string words = e.what();
  words.erase(0, words.find(':'));
  // The search starts behind the colon and its blank, so a blank found there parts two words: ":
  // --foo" has none and gives the singular.
  const bool several = words.find(' ', 2) != std::string::npos;
  return CLI::ExtrasError((several ? "unknown options" : "unknown option") + words,
                          CLI::ExitCodes::ExtrasError);
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  CLI::App app(
      "Converts HTML documents to plain text files with a fixed maximum line length.\n"
      "Each FILE is converted into a file next to it, named after it with the output\n"
      "type as its extension; an existing file of that name is replaced. Files larger\n"
      "than " +
          std::to_string(MaxFileSize) + " bytes (" + std::to_string(kLargestTextInput) +
          " with -u) are refused. \"-\" reads standard input and\n"
          "writes standard output.\n"
          "With -r, a FOLDER stands for the files below it that match the mask, in name\n"
          "order, each converted next to itself; without -r a folder is an error.\n"
          "No output replaces another input, a web page that the mask matches or the\n"
          "output of an earlier FILE. Every output line ends with CR LF.",
      "plaindoc-convert");
  // --version and the built-in --help end the parse by an exception too, so both pass through the
  // handler below, with exit code 0.
  app.set_version_flag("--version", "plaindoc-convert " PLAINDOC_VERSION);
  app.get_formatter()->label("REQUIRED", "");
  app.footer(
      "Exit status: 0 when every file was converted; 1 when a file was refused or\n"
      "could not be read or written, or a folder was given without -r (the other\n"
      "files are still converted); 2 when the command line is wrong.\n"
      "\n"
      "Examples:\n"
      "  plaindoc-convert index.html\n"
      "                              Writes index.txt next to index.html.\n"
      "  plaindoc-convert -w 72 -t text *.htm\n"
      "                              Converts the .htm files here at 72 columns into .text files.\n"
      "  plaindoc-convert --stdout page.htm | less\n"
      "                              Shows the conversion of page.htm without writing a file.\n"
      "  plaindoc-convert - < page.htm > page.txt\n"
      "                              Converts standard input into standard output.\n"
      "  plaindoc-convert -r docs\n"
      "                              Converts every web page below the folder docs.");

  // The app holds references into `parsed` and to the local strings declared further down, so
  // these must stay in place until app.parse has returned.
  ParsedCommandLine parsed;
  Options& options = parsed.options;
  // Kept as text so that the check and the conversion after the parse both run LineLengthArgument
  // on the same characters; the default takes that path too when -w is absent.
  std::string line_length = std::to_string(kDefaultLineLength);
  app.add_option("-w,--line-length", line_length,
                 "Maximum line length (default " + std::to_string(kDefaultLineLength) +
                     "), a whole number;\nbelow " + std::to_string(kMinLineLength) + " counts as " +
                     std::to_string(kMinLineLength) + ", above " + std::to_string(kMaxLineLength) +
                     " as " + std::to_string(kMaxLineLength))
      ->type_name("N")
      ->check(CLI::Validator(
          [](const std::string& text) {
            // To CLI11 an empty string from a validator means valid, and any other string is the
            // error message.
            return LineLengthArgument(text) ? std::string() : NotALineLength(text);
          },
          ""));
  app.add_option("-t,--type", options.type,
                 "Output file type, the extension of the outputs (default " +
                     std::string(kDefaultOutputType) + ")")
      ->type_name("EXT")
      ->check(CLI::Validator(
          [](const std::string& text) { return OutputTypeFault(text).value_or(""); }, ""));
  app.add_flag_callback(
      "-u,--utf8", [&options] { options.mode = TextMode::kUtf8; },
      "Convert in the UTF-8 text mode, for today's pages (default: the 8-bit mode)");
  // The pointers to this option and the next ones are kept because count() tells whether an option
  // was given, which its value cannot: "--links inline" equals the default and still needs -u.
  const CLI::Option* main_content =
      app.add_flag("-m,--main-content", options.text.main_content,
                   "UTF-8 mode: the page's main content only, without its menus,\n"
                   "headers, footers, sidebars, comments and forms");
  const CLI::Option* no_marks = app.add_flag_callback(
      "--no-marks", [&options] { options.text.marks = false; },
      "UTF-8 mode: no emphasis marks and no heading decorations");
  const CLI::Option* no_wrap = app.add_flag_callback(
      "--no-wrap", [&options] { options.text.wrap = false; },
      "UTF-8 mode: each paragraph on one line, tables at their natural width");
  std::string links_shown = "inline";
  const CLI::Option* links =
      app.add_option("--links", links_shown,
                     "UTF-8 mode: a link's target in brackets after its label (inline,\n"
                     "the default), a number there and the numbered targets at the\n"
                     "end (end), or the label alone (none)")
          ->type_name("HOW")
          ->check(CLI::Validator(
              [](const std::string& text) {
                return LinkTargetsArgument(text) ? std::string()
                                                 : "'" + text + "' is not inline, end or none";
              },
              ""));
  app.add_flag("--stdout", options.to_stdout,
               "Write every output to standard output, one file after the other");
  // Without -j the 0 in options.jobs stays and means one job per core. The range starts at 1, so
  // that 0 cannot be typed. The empty description only keeps the range out of the help; the check
  // still runs.
  app.add_option("-j,--jobs", options.jobs,
                 "Files converted at once (default: the number of processor cores)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u).description(""));
  app.add_flag("-r,--recursive", options.recursive,
               "Convert the files below each FOLDER whose names match the\n"
               "mask; hidden files and links to folders are left out");
  const CLI::Option* mask =
      app.add_option("--mask", options.mask,
                     "The names that -r converts: \";\"-separated wildcards, * any\n"
                     "characters, ? one, case ignored (default \"" +
                         std::string(kWebPageMask) + "\")")
          ->type_name("MASK");
  // Takes the words that are neither options nor their values, in the order given. It is not
  // marked as required, since the check after the parse does that.
  app.add_option("FILE", options.files,
                 "HTML files to convert, and folders with -r; - for standard input")
      ->type_name("");
  // Usage errors name the program, as its file messages do.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    // app.exit uses this text for failures only; --help and --version print their own.
    return "plaindoc-convert: " + std::string(e.what()) +
           "\nTry 'plaindoc-convert --help' for more information.\n";
  });

  try {
    app.parse(argc, argv);
    // Checked after parsing, so that an unknown option is named before a missing FILE.
    if (options.files.empty()) throw CLI::RequiredError("FILE");
    // Asks whether --mask was given, not what it holds, so the default mask spelled out without -r
    // is refused as well.
    if (mask->count() > 0 && !options.recursive) {
      throw CLI::ValidationError("--mask", "chooses files in folders and needs -r (--recursive)");
    }
    // Runs once the whole line has been read, so -u may stand after the options that need it. When
    // several lack it, the first in this list is named.
    for (const CLI::Option* choice : {main_content, no_marks, no_wrap, links}) {
      if (choice->count() > 0 && options.mode != TextMode::kUtf8) {
        throw CLI::ValidationError(choice->get_name(),
                                   "is a choice of the UTF-8 mode and needs -u (--utf8)");
      }
    }
  } catch (const CLI::ParseError& e) {
    const auto* extras = dynamic_cast<const CLI::ExtrasError*>(&e);
    // app.exit prints the message and returns CLI11's own code for the kind of error.
    const int status = extras != nullptr ? app.exit(UnknownOptions(*extras)) : app.exit(e);
    // CLI11's various error codes are folded into 2, because 1 is kept for files that could not be
    // converted.
    parsed.exit_status = status == 0 ? 0 : 2;
    // The options may be only partly filled at this point, so a caller must look at exit_status
    // first.
    return parsed;
  }
  // Words from the command line have passed validators that call these same functions, so neither
  // result is empty for them. The defaults are not validated: a changed default must be one that
  // its function accepts.
  options.line_length = *LineLengthArgument(line_length);
  options.text.links = *LinkTargetsArgument(links_shown);
  return parsed;
}

}  // namespace plaindoc::cli
