#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/file_conversion.h"
#include "batch/input_file.h"
#include "engine/engine_host.h"
#include "ui/run_claims.h"
#include "ui/run_front_end.h"
#include "ui/run_outcome.h"

namespace plaindoc {

// The conversion run behind Start: converts each selected file into a text file
// next to it, with two progress bars and a cancel: the window's choreography around
// the conversion that every front end shares. It runs in the caller's thread and
// keeps the window responsive only through ProcessPendingInput in its progress step.
// Plain C++: the window is reached through RunFrontEnd only.
class ConversionRun : private EngineHost {
 public:
  explicit ConversionRun(RunFrontEnd& front_end);

  // The run. Its outcome is told to the front end once the end-of-run steps have
  // put it back into its normal state; an error that ended the run (a failed file
  // operation) is raised after that.
  void OpenButtonClick();

  // During a run, asks it to stop after the current step; otherwise closes the window.
  void ExitButtonClick();

  bool Converting() const { return converting_; }

  // The text mode of the current or last run.
  TextMode Mode() const { return conversion_.Mode(); }

 private:
  // EngineHost.
  int LineLength() override { return front_end_.LineLength(); }
  void ProgressStep(std::int32_t q) override;
  std::int32_t ProgressThreshold() override { return (shown_file_position_ + 1) * file_step_; }
  bool CancelRequested() override { return cancel_requested_; }

  void EnterConvertingState();
  void ConvertSelectedFiles(const std::string& dir, const std::vector<std::string>& names);
  void EndOfRun();
  std::int64_t MeasureSelectedFiles(const std::string& dir, const std::vector<std::string>& names);
  // False when the file was refused: for its size, or for want of memory.
  bool ConvertFile(const std::string& dir, const std::string& name);
  bool ConvertInto(const std::string& path, const std::string& output, InputFile& input);

  // A refused file's message box, with the cursor and the repaint around it.
  void Refuse(const std::string& name, const std::string& message);

  RunFrontEnd& front_end_;
  FileConversion conversion_;
  RunClaims claims_;

  // The first file stays open from its measuring to its conversion, so that a run
  // of one file opens it once.
  std::optional<InputFile> first_input_;

  bool converting_ = false;
  bool cancel_requested_ = false;

  // What the current run has done, and the file it is at.
  RunOutcome outcome_;
  const std::string* current_ = nullptr;

  // Progress of one run. A step of 0 (under 100 bytes) counts as 1.
  std::int64_t total_step_ = 1;
  std::int64_t finished_bytes_ = 0;
  std::int32_t file_step_ = 1;
  std::int32_t shown_file_position_ = 0;
};

}  // namespace plaindoc
