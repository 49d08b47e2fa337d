/*
 * Words a finished run's outcome as one sentence; an error takes precedence over a cancel, and a
 * cancel over the plain count.
 */
#include "ui/run_outcome.h"

namespace plaindoc {

namespace {

std::string Files(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " file" : " files");
}

// ", 1 refused (big.htm)", ", 3 refused (big.htm and 2 more)" or nothing.
std::string Refused(const std::vector<std::string>& refused) {
  if (refused.empty()) return {};
  // Cannot wrap below zero, as the empty list has already returned.
  const std::size_t more = refused.size() - 1;
  return ", " + std::to_string(refused.size()) + " refused (" + refused.front() +
         (more == 0 ? "" : " and " + std::to_string(more) + " more") + ")";
}

}  // namespace

std::string SummaryLine(const RunOutcome& outcome) {
  const std::string refused = Refused(outcome.refused);
  // Refused files count as dealt with: 1 converted and 1 refused of 3, then cancelled, gives
  // "Cancelled after 2 of 3 files, 1 refused (big.htm).".
  const std::string done = std::to_string(outcome.converted.size() + outcome.refused.size()) +
                           " of " + Files(outcome.selected);
  if (outcome.failed) {
    return "Stopped by an error at " + *outcome.failed + " after " + done + refused + ".";
  }
  if (outcome.cancelled) return "Cancelled after " + done + refused + ".";
  return Files(outcome.converted.size()) + " converted" + refused + ".";
}

}  // namespace plaindoc
