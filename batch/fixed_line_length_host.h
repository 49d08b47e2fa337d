#pragma once

#include <cstdint>
#include <limits>

#include "engine/engine_host.h"

namespace plaindoc {

// An engine host for conversions in memory: one line length for the whole document,
// no progress to show and nothing to cancel.
class FixedLineLengthHost : public EngineHost {
 public:
  explicit FixedLineLengthHost(int line_length) : line_length_(line_length) {}

  int LineLength() override { return line_length_; }
  void ProgressStep(std::int32_t) override {}
  // No step is worth reporting, so the engine takes plain runs in one go.
  std::int32_t ProgressThreshold() override { return std::numeric_limits<std::int32_t>::max(); }
  bool CancelRequested() override { return false; }

 private:
  int line_length_;
};

}  // namespace plaindoc
