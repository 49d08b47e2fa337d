#include "cli/progress_display.h"

#include <unistd.h>

namespace plaindoc::cli {

namespace {
constexpr auto kDelayBeforeShowing = std::chrono::milliseconds(500);
constexpr auto kRefreshInterval = std::chrono::milliseconds(100);
}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* stream, std::size_t total_files)
    : stream_(stream), total_files_(total_files), start_(Clock::now()) {}

void ProgressDisplay::Update(std::size_t files_done, std::int64_t bytes_done) {
  const auto now = Clock::now();
  if (now - start_ < kDelayBeforeShowing) return;
  if (!enabled_) enabled_ = ::isatty(::fileno(stream_)) != 0;
  if (!*enabled_) return;
  if (shown_ && now - last_shown_ < kRefreshInterval) return;
  std::fprintf(stream_, "\r\033[K%zu/%zu files, %lld bytes", files_done, total_files_,
               static_cast<long long>(bytes_done));
  std::fflush(stream_);
  last_shown_ = now;
  shown_ = true;
}

void ProgressDisplay::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  shown_ = false;
}

}  // namespace plaindoc::cli
