#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace plaindoc::cli {

// Bytes as people read them: "512 bytes", "3.4 kB", "98 MB", "1.2 GB" (powers of 1000).
std::string HumanBytes(std::int64_t bytes);

// A one-line progress display on a terminal's standard error: the files found while
// folders are searched, then files and bytes done. It shows only once a batch has
// taken more than a moment, and is cleared at the end so that it never mixes with
// the messages. On a terminal the batch ends with one summary line; on a pipe or a
// file nothing of this is written.
class ProgressDisplay {
 public:
  explicit ProgressDisplay(std::FILE* stream);
  ~ProgressDisplay() { Clear(); }

  void Found(std::size_t files_found);
  void Update(std::size_t files_done, std::size_t total_files, std::int64_t bytes_done);
  // Removes the line, e.g. before a message is printed.
  void Clear();
  // The summary line at the end of the batch: files converted, their bytes, files
  // not converted (refused or failed) and the time taken.
  void Summary(std::size_t converted, std::int64_t bytes, std::size_t not_converted);

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* stream_;
  // Whether the line is due now: after the first moment, on a terminal, not too often.
  bool Due();
  bool OnTerminal();

  std::optional<bool> enabled_;  // the stream is a terminal; asked when first needed
  Clock::time_point start_;
  Clock::time_point last_shown_;
  bool shown_ = false;
};

}  // namespace plaindoc::cli
