/*
 * Counts the files of one run and words the result; Start resets every count, so it must come
 * before the run's other calls.
 */
#include "ui/run_summary.h"

namespace plaindoc {

namespace {

std::string Files(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " file" : " files");
}

}  // namespace

void RunSummary::Start(std::size_t files) {
  *this = RunSummary();
  files_ = files;
}

std::string RunSummary::End(bool failed) const {
  if (files_ == 0) return {};
  const std::string refused = refused_ == 0 ? "" : ", " + std::to_string(refused_) + " refused";
  // Refused files count as done: 4 converted and 1 refused of 5 with a late cancel makes 5, so the
  // line reads "4 files converted, 1 refused.".
  const std::size_t done = converted_ + refused_;
  if (failed) {
    return "Stopped by an error after " + std::to_string(done) + " of " + Files(files_) + refused +
           ".";
  }
  // A cancel that came during the last file stopped nothing.
  if (cancelled_ && done < files_) {
    return "Cancelled after " + std::to_string(done) + " of " + Files(files_) + refused + ".";
  }
  return Files(converted_) + " converted" + refused + ".";
}

}  // namespace plaindoc
