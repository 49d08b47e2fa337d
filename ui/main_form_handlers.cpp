// The window's handlers. Each only wires: the run, the font dialog or a message box.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <exception>

#include "batch/errors.h"
#include "batch/line_length.h"
#include "batch/messages.h"
#include "ui/caption_hints.h"
#include "ui/main_form.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/error_report.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/filter_combo_box.h"
#include "ui/platform/font_dialog.h"
#include "ui/platform/line_length_edit.h"
#include "ui/window_font.h"

namespace plaindoc {

void TMainForm::OpenButtonClick() {
  // The run reports its error only after restoring the window; the bars show their
  // last positions and a close that came during the run takes effect once it has
  // returned, however it ended.
  // The run disables the focused Start button, which sends the focus on to Exit;
  // it comes back afterwards, so that the next Enter does not close the window.
  struct AfterRun {
    TMainForm* form;
    QPointer<QWidget> focused = form->focusWidget();
    ~AfterRun() {
      if (focused && focused->isEnabled() && form->focusWidget() == form->ExitButton) {
        focused->setFocus();
      }
      form->ShowProgress();
      if (form->close_after_run_) {
        form->close_after_run_ = false;
        form->hide();
        QCoreApplication::quit();
      }
    }
  } after_run{this};
  RunSummaryLabel->clear();
  run_.OpenButtonClick();
}

void TMainForm::ExitButtonClick() {
  run_.ExitButtonClick();
}

void TMainForm::FilesDblClick() {
  if (!Converting()) OpenButtonClick();
}

void TMainForm::AboutButtonClick() {
  QMessageBox box(QMessageBox::Information, "About", AboutText(), QMessageBox::Ok, this);
  box.setObjectName("AboutBox");
  box.exec();
}

void TMainForm::FilesClick() {
  if (!Converting()) OpenButton->setEnabled(true);
  RunSummaryLabel->clear();
}

void TMainForm::FilesChange() {
  RunSummaryLabel->clear();
  if (Files->SelectedNames().isEmpty()) OpenButton->setEnabled(false);
}

// Applies the settings loaded at start-up, in their order. A stored directory that
// cannot be entered (a disk unplugged) is reported once everything else is
// applied, and kept for the next start unless the user picks another.
void TMainForm::FormCreate() {
  const Settings& s = settings_;
  OutputExt->setText(QFile::decodeName(QByteArray::fromStdString(s.OutputFileType)));
  LineLen->SetValue(s.OutputLineLength);
  std::exception_ptr unentered;
  if (!s.WorkingDirectory.empty()) {
    try {
      Dir->SetDirectory(QFile::decodeName(QByteArray::fromStdString(s.WorkingDirectory)));
    } catch (const PlaindocError&) {
      unentered = std::current_exception();
      kept_directory_ = s.WorkingDirectory;
    }
  }
  FileType->setCurrentIndex(s.FileMask < FileType->count() ? s.FileMask : -1);
  FileType->ApplyMask();
  const WindowFont stored = FontFromSettings(font(), s, PixelsPerInch());
  SetFontColour(ColourFromValue(stored.colour_value, palette()), stored.colour_value);
  setFont(stored.font);
  font_pitch_ = stored.pitch;
  RefreshHints(this);
  Utf8Text->setChecked(s.Utf8Text);
  MainContent->setChecked(s.MainContentOnly);
  MainContent->setEnabled(s.Utf8Text);
  no_marks_ = s.NoMarks;
  no_wrap_ = s.NoWrap;
  links_ = s.Links;
  if (unentered) std::rethrow_exception(unentered);
}

// Saves the window's state on every close. A failed write raises.
void TMainForm::FormClose() {
  const int ppi = PixelsPerInch();
  const int pixels = FontPixels(font(), ppi);
  const SavedSettings state{
      .OutputFileType = QFile::encodeName(OutputExt->text()).toStdString(),
      .OutputLineLength = LineLen->Value(),
      .WorkingDirectory =
          kept_directory_.value_or(QFile::encodeName(Dir->Directory()).toStdString()),
      .FileMask = FileType->currentIndex(),
      .FontColour = font_colour_value_,
      .FontHeight = -pixels,
      .FontName = font().family().toLocal8Bit().toStdString(),
      .FontPitch = font_pitch_,
      .FontSize = MulDiv(pixels, 72, ppi),
      .FontStyle = StyleBits(font()),
      .Utf8Text = Utf8Text->isChecked(),
      .MainContentOnly = MainContent->isChecked(),
      .NoMarks = no_marks_,
      .NoWrap = no_wrap_,
      .Links = links_,
  };
  SaveSettings(settings_path_, state);
}

void TMainForm::FontButtonClick() {
  FontDialog1->SetFont(font());
  FontDialog1->SetColour(font_colour_);
  FontDialog1->Execute();
  // After Cancel the dialog still holds the copy it was given: nothing changes.
  setFont(FontDialog1->Font());
  RefreshHints(this);
  if (FontDialog1->Colour() != font_colour_) {
    SetFontColour(FontDialog1->Colour(), ValueFromColour(FontDialog1->Colour()));
  }
  repaint();
}

void TMainForm::SetFontColour(const QColor& colour, std::int32_t value) {
  font_colour_ = colour;
  font_colour_value_ = value;
  QPalette palette = this->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, colour);
  }
  setPalette(palette);
}

QString TMainForm::AboutText() {
  return QStringList{
      "Plaindoc v1.2/32-bit, copyright (C) 2026 the Plaindoc developers.",
      "Converts HTML documents to ASCII text.",
      "See PLAINDOC.TXT or my home page for details:",
      QString::fromLatin1(kHomePage),
  }
      .join("\n");
}

// Every close saves the settings. A failed save is told and the window closes all
// the same: a window that cannot be closed costs more than the settings. During a
// run the window stays until the run has returned.
void TMainForm::closeEvent(QCloseEvent* event) {
  Guarded(this, [this] { FormClose(); });
  if (Converting()) {
    close_after_run_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

// Esc presses the Exit button, which during a run reads Cancel.
void TMainForm::reject() {
  ExitButton->click();
}

}  // namespace plaindoc
