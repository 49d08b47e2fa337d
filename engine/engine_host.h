#pragma once

#include <cstdint>

#include "plaindoc/limits.h"

namespace plaindoc {

// What a conversion needs from whoever drives it. The engine calls these between
// its steps and nowhere else; an implementation may run the window's event loop
// inside ProgressStep, and that is the only place where the line length and the
// cancel flag may change.
class EngineHost {
 public:
  virtual ~EngineHost() = default;

  // The line length in force, always within kMinLineLength..kMaxLineLength. Asked
  // at every use and never cached, since the user may change it between two steps.
  virtual int LineLength() = 0;

  // Called after a step with q, one more than the number of bytes consumed so far
  // (so q may be size + 1, or beyond when a link ends the data), whenever q has
  // reached ProgressThreshold().
  virtual void ProgressStep(std::int32_t q) = 0;

  // The smallest q that ProgressStep wants to hear of; asked again after every call.
  // Steps below it are not reported, which lets the engine take a run of plain
  // bytes in one go. The default reports every step.
  virtual std::int32_t ProgressThreshold() { return 0; }

  // Read after every ProgressStep; true ends the scan after the step just taken.
  // The pending text is still flushed.
  virtual bool CancelRequested() = 0;
};

}  // namespace plaindoc
