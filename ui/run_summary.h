#pragma once

#include <cstddef>
#include <string>

namespace plaindoc {

// What the window's last run did, told in one line once it has ended: the files
// converted and refused, or how far a cancelled or failed run got. It only counts
// what it is told; it neither watches the run nor shows anything itself.
class RunSummary {
 public:
  // A run of `files` selected files begins; the last run's line is forgotten.
  void Start(std::size_t files);
  void Converted() { ++converted_; }
  void Refused() { ++refused_; }
  void Cancelled() { cancelled_ = true; }

  // The line for the run that has just ended, `failed` when an error ended it;
  // empty when the run had no files.
  std::string End(bool failed) const;

 private:
  std::size_t files_ = 0;
  std::size_t converted_ = 0;
  std::size_t refused_ = 0;
  bool cancelled_ = false;
};

}  // namespace plaindoc
