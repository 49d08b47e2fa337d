/*
 * Stands in for the window in tests of a conversion run. The run reads its choices from public
 * fields that the test sets beforehand, and its calls back are kept as text lines in the order
 * they came, with bar positions and the latest caption, message and outcome in fields of their
 * own. Two optional callbacks run inside the run's calls, so a test can, for instance, cancel
 * midway.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plaindoc/limits.h"
#include "ui/conversion_run.h"
#include "ui/run_front_end.h"

namespace plaindoc::testing {

// A front end that records, as one line each, what the run did to it, and lets a
// test act from inside the run: when pending input is handled or a box is shown.
class RecordingFrontEnd : public RunFrontEnd {
 public:
  std::string Directory() override { return directory; }
  std::vector<std::string> SelectedNames() override { return names; }
  std::string Mask() override { return mask; }
  TextMode Mode() override {
    // Counted so that a test can tell how often the run asks for the mode; ConversionRun asks
    // once, at its start.
    ++mode_reads;
    return mode;
  }
  TextChoices Choices() override { return choices; }
  std::string OutputType() override { return output_type; }
  int LineLength() override { return line_length; }

  void SetButtonEnabled(RunButton button, bool enabled) override {
    // Indexed by the enumerator's value, so the names must keep the order of RunButton and grow
    // with it.
    static const char* const kNames[] = {"open", "about", "font", "mode"};
    Record(std::string(kNames[static_cast<int>(button)]) + (enabled ? " on" : " off"));
  }
  void SetExitButton(std::string_view caption, std::string_view hint) override {
    Record("exit " + std::string(caption) + " / " + std::string(hint));
  }
  void SetBusyCursor(bool busy) override { Record(busy ? "cursor busy" : "cursor default"); }
  void SetCaption(std::string_view caption) override {
    this->caption = caption;
    Record("caption " + std::string(caption));
  }
  void SetFileProgress(int position) override {
    file_bar.push_back(position);
    // Every position goes into the vector, but only a reset becomes an event; otherwise some
    // hundred lines per file would bury the order of the other steps.
    if (position == 0) Record("file bar 0");
  }
  void SetTotalProgress(int position) override {
    total_bar.push_back(position);
    if (position == 0) Record("total bar 0");
  }
  void ShowTooLarge(std::string_view name, std::string_view message) override {
    Record("too large " + std::string(name));
    // Stored before the callback runs, so that on_box can already look at the message.
    too_large_message = message;
    if (on_box) on_box();
  }
  void Repaint() override { Record("repaint"); }
  void Beep() override { Record("beep"); }
  void RunEnded(const RunOutcome& outcome) override {
    Record("ended");
    this->outcome = outcome;
  }
  void ProcessPendingInput(Service why) override {
    // Progress calls leave no line, but both kinds add to the count and reach on_input.
    if (why == Service::kFileDone) Record("file done");
    ++serviced;
    if (on_input) on_input();
  }
  void CloseWindow() override { Record("close"); }

  // The recorded lines that begin with `prefix`.
  std::vector<std::string> Matching(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : events) {
      if (e.starts_with(prefix)) out.push_back(e);
    }
    return out;
  }

  std::string directory;
  std::vector<std::string> names;
  std::string mask{kWebPageMask};
  std::string output_type = "txt";
  int line_length = 79;
  TextMode mode = TextMode::kEightBit;
  TextChoices choices;
  int mode_reads = 0;

  std::vector<std::string> events;
  std::string caption;
  std::string too_large_message;
  RunOutcome outcome;
  std::vector<int> file_bar;
  std::vector<int> total_bar;
  int serviced = 0;
  // Left empty, these are skipped; when set, they run synchronously, while the run waits for the
  // call to return.
  std::function<void()> on_input;
  std::function<void()> on_box;

 private:
  void Record(std::string event) { events.push_back(std::move(event)); }
};

}  // namespace plaindoc::testing
