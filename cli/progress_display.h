#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace plaindoc::cli {

// A one-line progress display on a terminal's standard error: files done and bytes
// done. It shows only once a batch has taken more than a moment, and is cleared at
// the end so that it never mixes with the messages.
class ProgressDisplay {
 public:
  ProgressDisplay(std::FILE* stream, std::size_t total_files);
  ~ProgressDisplay() { Clear(); }

  void Update(std::size_t files_done, std::int64_t bytes_done);
  // Removes the line, e.g. before a message is printed.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* stream_;
  std::optional<bool> enabled_;  // the stream is a terminal; asked when first needed
  std::size_t total_files_;
  Clock::time_point start_;
  Clock::time_point last_shown_;
  bool shown_ = false;
};

}  // namespace plaindoc::cli
