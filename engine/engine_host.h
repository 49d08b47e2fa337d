#pragma once

#include <cstdint>

namespace plaindoc {

// What a conversion needs from whoever drives it. The engine calls these between
// its steps and nowhere else; an implementation may run the window's event loop
// inside ProgressStep, so the line length and the cancel flag can change there.
class EngineHost {
 public:
  virtual ~EngineHost() = default;

  // The line length in force, always within 32..250. Asked at every use and never
  // cached, since the user may change it between two steps.
  virtual int LineLength() = 0;

  // Called after every step with q, one more than the number of bytes consumed so
  // far (so q may be size + 1, or beyond when a link ends the data).
  virtual void ProgressStep(std::int32_t q) = 0;

  // Read after every step; true ends the scan after the step just taken. The pending
  // text is still flushed.
  virtual bool CancelRequested() = 0;
};

}  // namespace plaindoc
