#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_options.h"
#include "ui/run_outcome.h"

namespace plaindoc {

// The buttons, and the mode's check boxes (UTF-8 text, main content only), that a
// run disables while it converts.
enum class RunButton { kOpen, kAbout, kFont, kMode };

// Why the run hands control to its front end.
enum class Service {
  kProgress,  // the bars moved; the front end may skip handling input if it did so
              // very recently
  kFileDone,  // a file's output is saved; input must be handled now
};

// What a conversion run needs from its front end, the window or a terminal. The run
// calls these in a fixed order and from its own thread only; none of them may throw.
class RunFrontEnd {
 public:
  virtual ~RunFrontEnd() = default;

  // The snapshot a run works from, taken once when it starts: the directory that the
  // file list shows and the names selected in it, in list order. No names: the run
  // does nothing at all.
  virtual std::string Directory() = 0;
  virtual std::vector<std::string> SelectedNames() = 0;

  // The file list's mask, read once with the snapshot: the files it matches are the
  // run's web pages, which no output replaces.
  virtual std::string Mask() = 0;

  // The text mode of the whole run, read once with the snapshot: a change during the
  // run applies to the next one.
  virtual TextMode Mode() = 0;
  // The UTF-8 mode's choices of the whole run, read with the mode.
  virtual TextChoices Choices() = 0;

  // The output type, read afresh as each file's output is begun.
  virtual std::string OutputType() = 0;

  // The line length in force, 32..250, read at every use by the engine.
  virtual int LineLength() = 0;

  // The converting state and its end.
  virtual void SetButtonEnabled(RunButton button, bool enabled) = 0;
  virtual void SetExitButton(std::string_view caption, std::string_view hint) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void SetCaption(std::string_view caption) = 0;

  // Positions of the file and total bars, whose range is 0..100; a value above 100
  // shows as full.
  virtual void SetFileProgress(int position) = 0;
  virtual void SetTotalProgress(int position) = 0;

  // The modal message for a file refused (over the size limit, or out of memory),
  // captioned with its name; returns when the user has closed it.
  virtual void ShowTooLarge(std::string_view name, std::string_view message) = 0;

  // Repaints the window at once.
  virtual void Repaint() = 0;

  // The information beep at the end of every run.
  virtual void Beep() = 0;

  // What the run did, told once its end-of-run steps are over; before the error
  // that ended it, if one did.
  virtual void RunEnded(const RunOutcome& outcome) = 0;

  // Handles pending input. A press of Cancel reaches ConversionRun::ExitButtonClick
  // in here, and only here may the line length change during a run.
  virtual void ProcessPendingInput(Service why) = 0;

  // Closes the window: what Exit does when no run is under way.
  virtual void CloseWindow() = 0;
};

}  // namespace plaindoc
