#include "cli/batch_runner.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "batch/errors.h"
#include "batch/messages.h"
#include "batch/output_path.h"
#include "cli/file_converter.h"
#include "cli/input_list.h"
#include "cli/progress_display.h"

namespace plaindoc::cli {

namespace {

// What became of one file: its message, if any, and the bytes it converted.
struct Result {
  std::optional<std::string> message;
  std::int64_t bytes = 0;
};

Result ConvertOne(FileConverter& converter, const Input& input) {
  Result result;
  if (input.message) {
    result.message = input.message;
    return result;
  }
  const std::string& file = input.path;
  const std::int64_t before = converter.bytes_done();
  try {
    if (converter.Convert(file) == FileConverter::Outcome::kTooLarge) {
      result.message = TooLargeMessage(converter.mode());
    }
  } catch (const PlaindocError& e) {
    result.message = e.Detailed() + ".";
  }
  result.bytes = converter.bytes_done() - before;
  return result;
}

// Messages are one line on a terminal: the CR LF of a two-line message becomes LF.
void Report(const std::string& file, std::string message) {
  for (std::size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n")) {
    message.erase(at, 1);
  }
  std::fprintf(stderr, "plaindoc-convert: %s: %s\n", file.c_str(), message.c_str());
}

// Results are reported in the order of the files by whichever worker fills the
// gap that the report waits for; nobody waits for a result. A worker takes the next
// file only while it lies within a window of slots past the last one reported, so
// memory stays the same however many files there are.
class OrderedReports {
 public:
  using Report = std::function<void(std::size_t index, const Result& result)>;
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
  void Put(std::size_t index, Result result) {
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
  std::vector<std::optional<Result>> slots_;
  Report report_;
  std::size_t next_ = 0;
  std::size_t reported_ = 0;
  std::size_t workers_waiting_ = 0;
};

// Whether the order of the files matters for what they leave behind: when two of
// them write the same output, or one writes a file that another reads. Folders are
// compared with their links resolved, each folder once.
bool OutputsMeetOtherFiles(const std::vector<Input>& inputs, const std::string& type) {
  // A file is known by its folder's number and its name, which holds no "/": a
  // whole path for each of many thousands of files would cost tens of megabytes.
  std::map<std::string, std::string> folders;         // as named: its number
  std::map<std::filesystem::path, std::string> real;  // a real folder: its number
  const auto in_folder = [&](const std::string& dir, const std::string& name) {
    auto [at, added] = folders.try_emplace(dir);
    if (added) {
      std::error_code error;
      std::filesystem::path path =
          std::filesystem::weakly_canonical(dir.empty() ? "." : dir, error);
      if (error) path = std::filesystem::absolute(dir.empty() ? "." : dir).lexically_normal();
      at->second = real.try_emplace(path, std::to_string(real.size())).first->second;
    }
    return at->second + '/' + name;
  };
  std::unordered_set<std::string> seen;
  seen.reserve(2 * inputs.size());
  for (const Input& input : inputs) {
    const auto [dir, name] = SplitPath(input.path);
    if (!input.message) seen.insert(in_folder(dir, name));
  }
  for (const Input& input : inputs) {
    const auto [dir, name] = SplitPath(input.path);
    if (!input.message && !seen.insert(in_folder(dir, OutputName(name, type))).second) return true;
  }
  return false;
}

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
  const std::vector<Input> files =
      ListInputs(options, [&](std::size_t found) { progress.Found(found); });
  // Outputs on standard output, standard input itself, and outputs that other
  // files read or write, keep the files' order.
  // A single file needs neither: it starts as fast as it can.
  const bool in_order =
      files.size() < 2 || options.to_stdout ||
      std::ranges::any_of(files, [](const Input& input) { return input.path == "-"; }) ||
      OutputsMeetOtherFiles(files, options.type);
  const std::size_t jobs =
      in_order ? 1
               : std::min<std::size_t>(options.jobs != 0 ? options.jobs : ProcessorCores(),
                                       files.size());

  std::size_t not_converted = 0;
  std::int64_t bytes = 0;
  const auto report = [&](std::size_t i, const Result& result) {
    bytes += result.bytes;
    if (result.message) {
      progress.Clear();
      Report(files[i].path, *result.message);
      ++not_converted;
    }
    progress.Update(i + 1, files.size(), bytes);
  };

  if (jobs <= 1) {
    FileConverter converter(options);
    for (std::size_t i = 0; i < files.size(); ++i) report(i, ConvertOne(converter, files[i]));
  } else {
    // The calling thread is one of the workers.
    OrderedReports reports(4 * jobs, report);
    const auto work = [&] {
      FileConverter converter(options);
      while (const auto index = reports.Take(files.size())) {
        reports.Put(*index, ConvertOne(converter, files[*index]));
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
