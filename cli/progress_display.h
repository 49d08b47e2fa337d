#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace plaindoc::cli {

// A one-line progress display on a terminal's standard error: the files found while
// folders are searched, then files and bytes done. It shows only once a batch has
// taken more than a moment, and is cleared at the end so that it never mixes with
// the messages.
class ProgressDisplay {
 public:
  explicit ProgressDisplay(std::FILE* stream);
  ~ProgressDisplay() { Clear(); }

  void Found(std::size_t files_found);
  void Update(std::size_t files_done, std::size_t total_files, std::int64_t bytes_done);
  // Removes the line, e.g. before a message is printed.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* stream_;
  // Whether the line is due now: after the first moment, on a terminal, not too often.
  bool Due();

  std::optional<bool> enabled_;  // the stream is a terminal; asked when first needed
  Clock::time_point start_;
  Clock::time_point last_shown_;
  bool shown_ = false;
};

}  // namespace plaindoc::cli
