#include "cli/batch_runner.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/input_conversion.h"
#include "batch/input_list.h"
#include "cli/progress_display.h"

namespace plaindoc::cli {

namespace {

// Messages name the file they are about.
void Report(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "plaindoc-convert: %s: %s\n", file.c_str(), message.c_str());
}

// Results are reported in the order of the files by whichever worker fills the
// gap that the report waits for; nobody waits for a result. A worker takes the next
// file only while it lies within a window of slots past the last one reported, so
// memory stays the same however many files there are.
class OrderedReports {
 public:
  using Report = std::function<void(std::size_t index, const InputOutcome& result)>;
  OrderedReports(std::size_t window, Report report) : slots_(window), report_(std::move(report)) {}

  // The next file to convert, or nothing when all are taken.
  std::optional<std::size_t> Take(std::size_t count) {
    std::unique_lock lock(mutex_);
    ++workers_waiting_;
    slot_free_.wait(lock, [&] { return next_ < reported_ + slots_.size() || next_ >= count; });
    --workers_waiting_;
    if (next_ >= count) return std::nullopt;
    return next_++;
  }

  // Keeps the result of file `index` and reports every result that is now next.
  void Put(std::size_t index, InputOutcome result) {
    std::lock_guard lock(mutex_);
    slots_[index % slots_.size()] = std::move(result);
    bool freed = false;
    for (auto* slot = &slots_[reported_ % slots_.size()]; slot->has_value();
         slot = &slots_[reported_ % slots_.size()]) {
      report_(reported_, **slot);
      slot->reset();
      ++reported_;
      freed = true;
    }
    if (freed && workers_waiting_ > 0) slot_free_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable slot_free_;
  std::vector<std::optional<InputOutcome>> slots_;
  Report report_;
  std::size_t next_ = 0;
  std::size_t reported_ = 0;
  std::size_t workers_waiting_ = 0;
};

// The processor cores this process may run on.
std::size_t ProcessorCores() {
  cpu_set_t cores;
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return std::max(1, CPU_COUNT(&cores));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int RunBatch(const Options& options) {
  ProgressDisplay progress(stderr);
  const InputList list =
      ListInputs(options.files, options, [&](std::size_t found) { progress.Found(found); });
  const std::vector<Input>& files = list.inputs;
  const std::size_t jobs =
      list.in_order ? 1
                    : std::min<std::size_t>(options.jobs != 0 ? options.jobs : ProcessorCores(),
                                            files.size());

  std::size_t not_converted = 0;
  std::int64_t bytes = 0;
  const auto report = [&](std::size_t i, const InputOutcome& result) {
    bytes += result.bytes;
    if (result.message) {
      progress.Clear();
      Report(files[i].path, *result.message);
      ++not_converted;
    }
    progress.Update(i + 1, files.size(), bytes);
  };

  if (jobs <= 1) {
    InputConversion conversion(options);
    for (std::size_t i = 0; i < files.size(); ++i) {
      report(i, conversion.Convert(files[i], STDOUT_FILENO));
    }
  } else {
    // The calling thread is one of the workers.
    OrderedReports reports(4 * jobs, report);
    const auto work = [&] {
      InputConversion conversion(options);
      while (const auto index = reports.Take(files.size())) {
        reports.Put(*index, conversion.Convert(files[*index], STDOUT_FILENO));
      }
    };
    std::vector<std::jthread> workers;
    for (std::size_t w = 1; w < jobs; ++w) workers.emplace_back(work);
    work();
  }
  progress.Summary(files.size() - not_converted, bytes, not_converted);
  return not_converted == 0 ? 0 : 1;
}

}  // namespace plaindoc::cli
