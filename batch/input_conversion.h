#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/file_conversion.h"
#include "batch/fixed_line_length_host.h"
#include "batch/input_list.h"
#include "batch/run_options.h"

namespace plaindoc {

// Raises "Cannot create file" when `output` would replace one of the run's web
// pages: a regular file whose name matches `mask`, other than `input` itself,
// which the writer refuses in its own words, as it does links and folders. A mask
// that takes every file ("*", the window's "All files") cannot tell pages from
// earlier outputs: the pages are then the files of kWebPageMask.
void RefuseWebPage(const std::string& input, const std::string& output, const std::string& mask);

// What became of one input: why it was not converted, as a terminal shows it (one
// line per line, with its full stop), and the input bytes it converted.
struct InputOutcome {
  std::optional<std::string> message;
  std::int64_t bytes = 0;
};

// Converts the inputs of a run one at a time, into their outputs, as every front end
// that converts named files does: same engine, size limit, output names, writer and
// messages. An output that would replace one of the run's web pages (an existing
// file whose name matches the mask) is refused. One per thread.
class InputConversion {
 public:
  explicit InputConversion(const RunOptions& options);

  // Converts `input` into its output file, or onto the descriptor `stdout_fd` when
  // its output is standard output, line by line as they are made. Never raises for
  // the file's own faults: they are its outcome's message, running out of memory
  // among them.
  InputOutcome Convert(const Input& input, int stdout_fd);

  // The output bytes of the file at `path`, held whole, valid until the next call;
  // nothing when it is larger than the size limit. Raises PlaindocError (InputOpenError when it
  // cannot be opened).
  std::optional<std::string_view> Bytes(const std::string& path);

  // Gives back the storage kept for the next input.
  void ReleaseStorage() { conversion_.ReleaseStorage(); }

 private:
  RunOptions options_;
  FixedLineLengthHost host_;
  FileConversion conversion_;
};

}  // namespace plaindoc
