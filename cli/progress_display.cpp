/*
 * Redraws one status line in place while a batch runs. Found and Update both ask Due first, which
 * drops calls that come too early or too often or when the stream is no terminal, so callers may
 * report as often as they like. shown_ records that a line stands on the screen, for Clear to
 * erase.
 */
#include "cli/progress_display.h"

#include <unistd.h>

#include <array>

namespace plaindoc::cli {

namespace {
constexpr auto kDelayBeforeShowing = std::chrono::milliseconds(500);
constexpr auto kRefreshInterval = std::chrono::milliseconds(100);
}  // namespace

std::string HumanBytes(std::int64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static constexpr std::array<const char*, 5> kUnits = {"kB", "MB", "GB", "TB", "PB"};
  double value = static_cast<double>(bytes) / 1000;
  std::size_t unit = 0;
  // Rounded as printed, so that 999.96 kB shows as 1.0 MB, not 1000.0 kB.
  while (value >= 999.95 && unit + 1 < kUnits.size()) {
    value /= 1000;
    ++unit;
  }
  std::array<char, 32> text{};
  // One decimal below 99.95 and none from there on: 99960 bytes show as "100 kB", not "100.0 kB".
  std::snprintf(text.data(), text.size(), value < 99.95 ? "%.1f %s" : "%.0f %s", value,
                kUnits[unit]);
  return text.data();
}

ProgressDisplay::ProgressDisplay(std::FILE* stream) : stream_(stream), start_(Clock::now()) {}

bool ProgressDisplay::Due() {
  const auto now = Clock::now();
  if (now - start_ < kDelayBeforeShowing) return false;
  if (!OnTerminal()) return false;
  // last_shown_ means something only once a line was shown, and after Clear the next call may draw
  // at once.
  if (shown_ && now - last_shown_ < kRefreshInterval) return false;
  last_shown_ = now;
  shown_ = true;
  return true;
}

void ProgressDisplay::Found(std::size_t files_found) {
  if (!Due()) return;
  // Returns to the first column and erases the line, or a shorter text would leave the old one's
  // tail. No newline ends it, hence the flush.
  std::fprintf(stream_, "\r\033[K%zu files found", files_found);
  std::fflush(stream_);
}

void ProgressDisplay::Update(std::size_t files_done, std::size_t total_files,
                             std::int64_t bytes_done) {
  if (!Due()) return;
  std::fprintf(stream_, "\r\033[K%zu/%zu files, %s", files_done, total_files,
               HumanBytes(bytes_done).c_str());
  std::fflush(stream_);
}

bool ProgressDisplay::OnTerminal() {
  if (!enabled_) enabled_ = ::isatty(::fileno(stream_)) != 0;
  return *enabled_;
}

void ProgressDisplay::Summary(std::size_t converted, std::int64_t bytes,
                              std::size_t not_converted) {
  Clear();
  if (!OnTerminal()) return;
  const std::chrono::duration<double> taken = Clock::now() - start_;
  std::fprintf(stream_, "%zu %s converted, %s, %zu refused or failed, %.2f s\n", converted,
               converted == 1 ? "file" : "files", HumanBytes(bytes).c_str(), not_converted,
               taken.count());
  std::fflush(stream_);
}

void ProgressDisplay::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  shown_ = false;
}

}  // namespace plaindoc::cli
