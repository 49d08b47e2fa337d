#pragma once

#include <string>
#include <vector>

#include "batch/run_front_end.h"
#include "cli/options.h"

namespace plaindoc::cli {

// The run's front end on a terminal: one file per run, no window to update. A
// refusal is remembered so that the caller can report it and set the exit status.
class TerminalFrontEnd : public RunFrontEnd {
 public:
  explicit TerminalFrontEnd(const Options& options) : options_(options) {}

  // The file that the next run converts.
  void Select(const std::string& file);
  bool refused() const { return refused_; }

  std::string Directory() override { return directory_; }
  std::vector<std::string> SelectedNames() override { return {name_}; }
  TextMode Mode() override { return options_.mode; }
  std::string OutputType() override { return options_.type; }
  int LineLength() override { return options_.line_length; }
  void SetButtonEnabled(RunButton, bool) override {}
  void SetExitButton(std::string_view, std::string_view) override {}
  void SetBusyCursor(bool) override {}
  void SetCaption(std::string_view) override {}
  void SetFileProgress(int) override {}
  void SetTotalProgress(int) override {}
  void ShowTooLarge(std::string_view, std::string_view) override { refused_ = true; }
  void Repaint() override {}
  void Beep() override {}
  void ProcessPendingInput(Service) override {}
  void CloseWindow() override {}

 private:
  const Options& options_;
  std::string directory_;
  std::string name_;
  bool refused_ = false;
};

}  // namespace plaindoc::cli
