/*
 * Converts named inputs one after another and turns their failures into messages. Convert derives
 * the output name, checks that no web page would be replaced, then has the shared FileConversion
 * read, scan and write. Bytes uses the same object but keeps the lines in memory and lets errors
 * through.
 */
#include "batch/input_conversion.h"

#include <sys/stat.h>

#include <new>

#include "batch/errors.h"
#include "batch/messages.h"
#include "batch/output_path.h"
#include "batch/wildcard.h"

namespace plaindoc {

namespace {

// Whether `mask` holds a pattern that takes every file ("*" or "*.*"), which cannot
// tell a page from the output of an earlier run.
bool TakesEveryFile(std::string_view mask) {
  // Takes one pattern a round: "*.htm;*" gives "*.htm", then "*", and so true.
  while (true) {
    const std::size_t end = mask.find(';');
    const std::string_view pattern = mask.substr(0, end);
    if (pattern == "*" || pattern == "*.*") return true;
    if (end == std::string_view::npos) return false;
    mask.remove_prefix(end + 1);
  }
}

}  // namespace

void RefuseWebPage(const std::string& input, const std::string& output, const std::string& mask) {
  const std::string_view pages = TakesEveryFile(mask) ? kWebPageMask : std::string_view(mask);
  // The name is tested first, so an output that does not match costs no system call.
  if (!MatchesMask(DecodeFileName(SplitPath(output).name), DecodeFileName(pages))) return;
  struct stat out {};
  struct stat in {};
  if (::lstat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return;
  if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
    return;
  }
  throw PlaindocError("Cannot create file " + output, "Is a web page");
}

InputConversion::InputConversion(const RunOptions& options)
    : options_(options),
      host_(options.line_length),
      conversion_(host_, EngineOptions{.mode = options.mode, .text = options.text}) {}

InputOutcome InputConversion::Convert(const Input& input, int stdout_fd) {
  if (input.message) return {TerminalText(*input.message)};
  const std::optional<std::string> output = OutputOf(input.path, options_);
  try {
    // Checked before the conversion opens anything, and inside the try, so that a refusal becomes
    // this input's message.
    if (output) RefuseWebPage(input.path, *output, options_.mask);
    // Without an output name, the empty string sends the lines to `stdout_fd`.
    if (!conversion_.Convert(input.path, output.value_or(""), stdout_fd)) {
      return {TerminalText(TooLargeMessage(options_.mode))};
    }
  } catch (const PlaindocError& e) {
    return {TerminalText(e.Detailed() + ".")};
  } catch (const std::bad_alloc&) {
    // What the failed file took may be what the next one needs.
    conversion_.ReleaseStorage();
    return {std::string(kNotEnoughMemory) + "."};
  }
  return {std::nullopt, conversion_.Size()};
}

std::optional<std::string_view> InputConversion::Bytes(const std::string& path) {
  InputFile input(path);
  // Read refuses by the size in bytes, Scan by the length of the decoded text.
  if (!conversion_.Read(input) || !conversion_.Scan()) return std::nullopt;
  return conversion_.Lines().Bytes();
}

}  // namespace plaindoc
