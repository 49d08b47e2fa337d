#include "cli/progress_display.h"

#include <unistd.h>

namespace plaindoc::cli {

namespace {
constexpr auto kDelayBeforeShowing = std::chrono::milliseconds(500);
constexpr auto kRefreshInterval = std::chrono::milliseconds(100);
}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* stream) : stream_(stream), start_(Clock::now()) {}

bool ProgressDisplay::Due() {
  const auto now = Clock::now();
  if (now - start_ < kDelayBeforeShowing) return false;
  if (!enabled_) enabled_ = ::isatty(::fileno(stream_)) != 0;
  if (!*enabled_) return false;
  if (shown_ && now - last_shown_ < kRefreshInterval) return false;
  last_shown_ = now;
  shown_ = true;
  return true;
}

void ProgressDisplay::Found(std::size_t files_found) {
  if (!Due()) return;
  std::fprintf(stream_, "\r\033[K%zu files found", files_found);
  std::fflush(stream_);
}

void ProgressDisplay::Update(std::size_t files_done, std::size_t total_files,
                             std::int64_t bytes_done) {
  if (!Due()) return;
  std::fprintf(stream_, "\r\033[K%zu/%zu files, %lld bytes", files_done, total_files,
               static_cast<long long>(bytes_done));
  std::fflush(stream_);
}

void ProgressDisplay::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  shown_ = false;
}

}  // namespace plaindoc::cli
