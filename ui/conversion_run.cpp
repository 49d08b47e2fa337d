#include "ui/conversion_run.h"

#include <algorithm>
#include <new>

#include "batch/input_file.h"
#include "batch/messages.h"
#include "batch/output_path.h"
#include "ui/app_title.h"

namespace plaindoc {

namespace {

std::int32_t StepOf(std::int64_t bytes) {
  return static_cast<std::int32_t>(std::max<std::int64_t>(bytes / 100, 1));
}

}  // namespace

ConversionRun::ConversionRun(RunFrontEnd& front_end)
    : front_end_(front_end), conversion_(*this, TextMode::kEightBit) {}

void ConversionRun::OpenButtonClick() {
  const std::string dir = front_end_.Directory();
  const std::vector<std::string> names = front_end_.SelectedNames();
  if (names.empty()) return;
  conversion_.SetMode(front_end_.Mode());
  conversion_.SetTextChoices(front_end_.Choices());
  claims_.Begin(front_end_.Mask());
  outcome_ = RunOutcome{.selected = names.size()};

  EnterConvertingState();
  current_ = &names.front();
  // The end-of-run steps run however the run ends, before an error goes on.
  try {
    ConvertSelectedFiles(dir, names);
  } catch (...) {
    outcome_.failed = *current_;
    EndOfRun();
    throw;
  }
  EndOfRun();
}

void ConversionRun::ConvertSelectedFiles(const std::string& dir,
                                         const std::vector<std::string>& names) {
  const std::int64_t total_bytes = MeasureSelectedFiles(dir, names);
  total_step_ = StepOf(total_bytes);
  finished_bytes_ = 0;
  front_end_.SetTotalProgress(0);

  for (const std::string& name : names) {
    current_ = &name;
    // A refused file goes straight on to the next one; only a converted file's end
    // looks at the cancel.
    if (ConvertFile(dir, name) && cancel_requested_) {
      outcome_.cancelled = &name != &names.back();
      break;
    }
  }
}

void ConversionRun::ExitButtonClick() {
  if (converting_) {
    cancel_requested_ = true;
  } else {
    front_end_.CloseWindow();
  }
}

void ConversionRun::EnterConvertingState() {
  converting_ = true;
  front_end_.SetButtonEnabled(RunButton::kOpen, false);
  front_end_.SetExitButton("&Cancel", "Cancels conversion process");
  front_end_.SetButtonEnabled(RunButton::kAbout, false);
  front_end_.SetButtonEnabled(RunButton::kFont, false);
  front_end_.SetButtonEnabled(RunButton::kMode, false);
  front_end_.SetBusyCursor(true);
}

void ConversionRun::EndOfRun() {
  first_input_.reset();
  front_end_.SetCaption(kAppTitle);
  front_end_.SetFileProgress(0);
  front_end_.SetTotalProgress(0);
  front_end_.SetButtonEnabled(RunButton::kOpen, true);
  front_end_.SetExitButton("E&xit", "Exits the program");
  front_end_.SetButtonEnabled(RunButton::kAbout, true);
  front_end_.SetButtonEnabled(RunButton::kFont, true);
  front_end_.SetButtonEnabled(RunButton::kMode, true);
  front_end_.SetBusyCursor(false);
  converting_ = false;
  cancel_requested_ = false;
  front_end_.Beep();
  current_ = nullptr;
  front_end_.RunEnded(outcome_);
}

// The sizes of the files that will be converted, for the total bar. Every selected
// file is opened once; one that cannot be opened ends the run here.
std::int64_t ConversionRun::MeasureSelectedFiles(const std::string& dir,
                                                 const std::vector<std::string>& names) {
  std::int64_t total = 0;
  for (const std::string& name : names) {
    current_ = &name;
    InputFile input(JoinPath(dir, name));
    const std::int64_t size = input.Size();
    if (size <= conversion_.LargestInput()) total += size;
    claims_.AddInput(name, input.Identity());
    if (&name == &names.front()) first_input_.emplace(std::move(input));
  }
  return total;
}

void ConversionRun::Refuse(const std::string& name, const std::string& message) {
  outcome_.refused.push_back(name);
  front_end_.SetBusyCursor(false);
  front_end_.ShowTooLarge(name, message);
  front_end_.Repaint();
  front_end_.SetBusyCursor(true);
}

bool ConversionRun::ConvertFile(const std::string& dir, const std::string& name) {
  front_end_.SetCaption(name + " - " + std::string(kAppTitle));
  std::optional<InputFile> opened = std::move(first_input_);
  first_input_.reset();
  InputFile& input = opened ? *opened : opened.emplace(JoinPath(dir, name));
  if (!input.IsStream() && input.Size() > conversion_.LargestInput()) {
    input.Close();
    Refuse(name, TooLargeMessage(conversion_.Mode()));
    return false;
  }
  shown_file_position_ = 0;
  front_end_.SetFileProgress(0);
  const std::string output = OutputPath(dir, name, front_end_.OutputType());
  try {
    if (!ConvertInto(JoinPath(dir, name), output, input)) {
      Refuse(name, TooLargeMessage(conversion_.Mode()));
      return false;
    }
  } catch (const std::bad_alloc&) {
    // The file ends there, its old output kept; what it took goes back for the next.
    conversion_.ReleaseStorage();
    Refuse(name, std::string(kNotEnoughMemory) + ".");
    return false;
  }
  claims_.AddOutput(name, output);
  outcome_.converted.push_back(name);
  front_end_.ProcessPendingInput(Service::kFileDone);
  return true;
}

// Reads the file at `path` and scans it into its output, written as its lines are
// made, once no claim of the run stands in the output's way.
bool ConversionRun::ConvertInto(const std::string& path, const std::string& output,
                                InputFile& input) {
  const bool read = conversion_.Read(input);
  input.Close();
  if (!read) return false;
  claims_.RefuseOutput(path, input.Identity(), output);
  const std::int32_t size = conversion_.Size();
  file_step_ = StepOf(size);
  const bool scanned = conversion_.ScanInto(output, input.Identity());
  finished_bytes_ += size;
  return scanned;
}

// Moves the bars, and services the front end, only when the file bar moves: about
// 100 times per file whatever its size. The engine asks for nothing in between.
void ConversionRun::ProgressStep(std::int32_t q) {
  const std::int32_t f = q / file_step_;
  if (f <= shown_file_position_) return;
  shown_file_position_ = f;
  front_end_.SetFileProgress(f);
  front_end_.SetTotalProgress(static_cast<int>((finished_bytes_ + q) / total_step_));
  front_end_.ProcessPendingInput(Service::kProgress);
}

}  // namespace plaindoc
