// The UTF-8 mode's link targets at the end of the document: each label is followed
// by its target's number, and the numbered targets follow the last block.
#include "engine/utf8/target_list.h"

#include "engine/converter.h"

namespace plaindoc {

std::size_t TargetList::NumberOf(std::string_view target) {
  const auto [at, added] = numbers_.try_emplace(std::string(target), targets_.size() + 1);
  if (added) targets_.emplace_back(target);
  return at->second;
}

void TargetList::Clear() {
  targets_.clear();
  numbers_.clear();
}

void Converter::AppendTargetNumber(std::string_view target, std::string& line) {
  line += std::to_string(text_.end_targets.NumberOf(target));
}

// A block of its own after a blank line, one target a line: "[3] https://...".
void Converter::WriteTargetList() {
  if (text_.end_targets.Targets().empty()) return;
  EndText();
  WantBlank();
  std::size_t number = 0;
  for (const std::string& target : text_.end_targets.Targets()) {
    std::string& line = state_.CurrentLine;
    line.assign(1, '[');
    line.append(std::to_string(++number));
    line.append("] ");
    line.append(target);
    EndText();
  }
}

}  // namespace plaindoc
