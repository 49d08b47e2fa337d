// The window as the conversion run's front end. Names and paths cross between Qt
// and the run in the file system's own encoding.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cstdint>
#include <ctime>

#include "batch/messages.h"
#include "ui/caption_hints.h"
#include "ui/main_form.h"
#include "ui/platform/decoded_name.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/line_length_edit.h"

namespace plaindoc {

namespace {

std::string Encoded(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

// Milliseconds on a clock that is cheap to read and a few milliseconds coarse: it
// is read at every move of the bars only to tell whether 30 ms have passed.
std::int64_t CoarseMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

std::string TMainForm::Directory() {
  return Encoded(Dir->Directory());
}

std::vector<std::string> TMainForm::SelectedNames() {
  std::vector<std::string> names;
  for (const QByteArray& name : Files->SelectedFileNames()) names.push_back(name.toStdString());
  return names;
}

std::string TMainForm::Mask() {
  return Encoded(Files->Mask());
}

TextMode TMainForm::Mode() {
  return Utf8Text->isChecked() ? TextMode::kUtf8 : TextMode::kEightBit;
}

TextChoices TMainForm::Choices() {
  const LinkTargets links = links_ == "end"    ? LinkTargets::kEnd
                            : links_ == "none" ? LinkTargets::kNone
                                               : LinkTargets::kInline;
  return {.main_content = MainContent->isChecked(),
          .marks = !no_marks_,
          .wrap = !no_wrap_,
          .links = links};
}

std::string TMainForm::OutputType() {
  return Encoded(OutputExt->text());
}

int TMainForm::LineLength() {
  return LineLen->Value();
}

void TMainForm::SetButtonEnabled(RunButton button, bool enabled) {
  switch (button) {
    case RunButton::kOpen:
      OpenButton->setEnabled(enabled);
      break;
    case RunButton::kAbout:
      AboutButton->setEnabled(enabled);
      break;
    case RunButton::kFont:
      FontButton->setEnabled(enabled);
      break;
    case RunButton::kMode:
      Utf8Text->setEnabled(enabled);
      MainContent->setEnabled(enabled && Utf8Text->isChecked());
      break;
  }
}

void TMainForm::SetExitButton(std::string_view caption, std::string_view hint) {
  ExitButton->setText(DecodedName(caption));
  SetHint(ExitButton, DecodedName(hint));
  ExitButton->setAccessibleName(DecodedName(caption).remove('&'));
}

void TMainForm::SetBusyCursor(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void TMainForm::SetCaption(std::string_view caption) {
  setWindowTitle(DecodedName(caption));
}

// A bar repaints itself at once whenever its value changes, so the values are
// shown when the window is serviced and when the run is over. The run may go past
// 100 near the end of a file; a bar shows that as full.
void TMainForm::SetFileProgress(int position) {
  file_position_ = std::min(position, 100);
}

void TMainForm::SetTotalProgress(int position) {
  total_position_ = std::min(position, 100);
}

void TMainForm::ShowProgress() {
  ProgressBar->setValue(file_position_);
  TotalProgress->setValue(total_position_);
}

void TMainForm::ShowTooLarge(std::string_view name, std::string_view message) {
  QMessageBox box(QMessageBox::Critical, DecodedName(name),
                  DecodedName(message).replace("\r\n", "\n"), QMessageBox::Ok, this);
  box.setObjectName("TooLargeBox");
  box.exec();
}

void TMainForm::Repaint() {
  repaint();
}

void TMainForm::Beep() {
  QApplication::beep();
}

// Shown until the next run or a change of the selection.
void TMainForm::RunEnded(const RunOutcome& outcome) {
  RunSummaryLabel->setText(DecodedName(SummaryLine(outcome)));
}

// One round of input and repainting costs far more than converting a small file,
// so while the bars move it comes at most every 30 ms: often enough for Cancel to
// act at once, rarely enough not to dominate a run of many files.
void TMainForm::ProcessPendingInput(Service why) {
  if (why == Service::kProgress && last_serviced_ms_ >= 0 &&
      CoarseMilliseconds() - last_serviced_ms_ < service_interval_) {
    return;
  }
  ShowProgress();
  QCoreApplication::processEvents();
  last_serviced_ms_ = CoarseMilliseconds();
}

void TMainForm::CloseWindow() {
  close();
}

}  // namespace plaindoc
