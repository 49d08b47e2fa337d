#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "batch/input_file.h"
#include "batch/output_file.h"
#include "batch/run_front_end.h"
#include "engine/converter.h"
#include "engine/engine_host.h"

namespace plaindoc {

// The conversion run behind Start: converts each selected file into a text file
// next to it, with two progress bars and a cancel. Written once for every front
// end. It runs in the caller's thread and keeps the front end responsive only
// through ProcessPendingInput in its progress step.
class ConversionRun : private EngineHost {
 public:
  explicit ConversionRun(RunFrontEnd& front_end);

  // Where each file's output goes; by default it is saved as a file at `path`. The
  // lines are valid during the call only.
  using OutputSink = std::function<void(const std::string& path, const OutputLines& lines)>;
  void SetOutputSink(OutputSink sink) { sink_ = std::move(sink); }

  // The run. An error that ends it (a failed file operation) is raised after the
  // end-of-run steps have put the front end back into its normal state.
  void OpenButtonClick();

  // During a run, asks it to stop after the current step; otherwise closes the window.
  void ExitButtonClick();

  bool Converting() const { return converting_; }

  // The text mode of the current or last run.
  TextMode Mode() const { return converter_.Options().mode; }

  // Bytes of the files whose scan has ended in the current or last run.
  std::int64_t FinishedBytes() const { return finished_bytes_; }

 private:
  // EngineHost.
  int LineLength() override { return front_end_.LineLength(); }
  void ProgressStep(std::int32_t q) override;
  std::int32_t ProgressThreshold() override { return (shown_file_position_ + 1) * file_step_; }
  bool CancelRequested() override { return cancel_requested_; }

  void EnterConvertingState();
  void EndOfRun();
  std::int64_t MeasureSelectedFiles(const std::string& dir, const std::vector<std::string>& names);
  // False when the file was refused for its size.
  bool ConvertFile(const std::string& dir, const std::string& name);

  RunFrontEnd& front_end_;
  Converter converter_;
  OutputWriter writer_;
  OutputSink sink_;

  // The first file stays open from its measuring to its conversion, so that a run
  // of one file opens it once.
  std::optional<InputFile> first_input_;

  bool converting_ = false;
  bool cancel_requested_ = false;

  // Progress of one run. A step of 0 (under 100 bytes) counts as 1.
  std::int64_t total_step_ = 1;
  std::int64_t finished_bytes_ = 0;
  std::int32_t file_step_ = 1;
  std::int32_t shown_file_position_ = 0;
};

}  // namespace plaindoc
