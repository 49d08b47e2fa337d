#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plaindoc {

// What one run of the window did, told to its front end once the run has ended.
// Names are the file list's, as the file system holds them.
struct RunOutcome {
  std::size_t selected = 0;
  // Outputs saved, in order; a cancelled file's output, cut short, among them.
  std::vector<std::string> converted{};
  // Over the size limit: no output.
  std::vector<std::string> refused{};
  // The file an error ended the run at, in its measuring or its conversion.
  std::optional<std::string> failed{};
  // A cancel left selected files that were never looked at.
  bool cancelled = false;
};

// The outcome in one line, as the window shows it below the bars: what was
// converted and refused, or how far a cancelled or failed run got.
std::string SummaryLine(const RunOutcome& outcome);

}  // namespace plaindoc
