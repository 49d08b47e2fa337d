#pragma once

// The link targets that a document's end lists, numbered in the order they first
// appear: a target that comes back keeps its number.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plaindoc {

class TargetList {
 public:
  // The number of `target`, given it if it is new; counted from 1.
  std::size_t NumberOf(std::string_view target);
  const std::vector<std::string>& Targets() const { return targets_; }
  void Clear();

 private:
  std::vector<std::string> targets_;
  std::unordered_map<std::string, std::size_t> numbers_;
};

}  // namespace plaindoc
