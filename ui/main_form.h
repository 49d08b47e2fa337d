#pragma once

#include <QColor>
#include <QDialog>
#include <cstdint>
#include <optional>

#include "settings/settings.h"
#include "ui/conversion_run.h"
#include "ui/platform/file_list_box.h"
#include "ui/run_front_end.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace plaindoc {

class DirectoryListBox;
class DriveComboBox;
class FilterComboBox;
class FontDialog;
class LineLengthEdit;
struct OpenRequest;

// The program's one window: browsing controls, output type and line length, the
// two progress bars and the buttons. Its handlers only wire: the run, the settings
// and the rules live below ui/. It is the conversion run's front end.
class TMainForm : public QDialog, public RunFrontEnd {
  Q_OBJECT

 public:
  // `settings` as loaded at start-up are applied by FormCreate; every close saves
  // the window's state to the settings file at `settings_path`.
  explicit TMainForm(Settings settings = {}, std::string settings_path = SettingsFilePath(),
                     QWidget* parent = nullptr);
  ~TMainForm() override;

  // The controls, named by role.
  QPushButton* OpenButton;
  QPushButton* ExitButton;
  FileListBox* Files;
  DirectoryListBox* Dir;
  DriveComboBox* Drive;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* OutputExt;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  LineLengthEdit* LineLen;
  QLabel* Label7;
  QPushButton* AboutButton;
  QProgressBar* ProgressBar;
  QProgressBar* TotalProgress;
  QLabel* Label8;
  FilterComboBox* FileType;
  QPlainTextEdit* Entities;
  FontDialog* FontDialog1;
  QPushButton* FontButton;
  QCheckBox* Utf8Text;
  QCheckBox* MainContent;
  // What the last run did, until the next run or a change of the selection.
  QLabel* RunSummaryLabel;

  // The handlers.
  void OpenButtonClick();
  void ExitButtonClick();
  void FilesDblClick();
  void AboutButtonClick();
  void FilesClick();
  void FilesChange();
  void FormCreate();
  // Saves the settings; raises when they cannot be written.
  void FormClose();
  void FontButtonClick();

  bool Converting() const { return run_.Converting(); }

  // Opens the request's folder with its files selected, ready for Start, and shows
  // what could not be opened: missing paths in the error box, the rest in a
  // message. Nothing is saved before the window closes. Does nothing during a run.
  void OpenPaths(const OpenRequest& request);

  // The colour of the window's font, which every control follows, and its stored
  // number (a system colour keeps its number).
  QColor FontColour() const { return font_colour_; }
  std::int32_t FontColourValue() const { return font_colour_value_; }
  void SetFontColour(const QColor& colour, std::int32_t value);
  // 1 variable, 2 fixed, 0 the default pitch.
  std::int32_t FontPitch() const { return font_pitch_; }

  // How often, at most, a run hands the window its pending input while the bars
  // move; 30 ms unless changed. 0 hands it over at every move of the file bar.
  void SetServiceInterval(int milliseconds) { service_interval_ = milliseconds; }

  // The About box's text, four lines.
  static QString AboutText();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // RunFrontEnd.
  std::string Directory() override;
  std::vector<std::string> SelectedNames() override;
  std::string Mask() override;
  TextMode Mode() override;
  TextChoices Choices() override;
  std::string OutputType() override;
  int LineLength() override;
  void SetButtonEnabled(RunButton button, bool enabled) override;
  void SetExitButton(std::string_view caption, std::string_view hint) override;
  void SetBusyCursor(bool busy) override;
  void SetCaption(std::string_view caption) override;
  void SetFileProgress(int position) override;
  void SetTotalProgress(int position) override;
  void ShowTooLarge(std::string_view name, std::string_view message) override;
  void Repaint() override;
  void Beep() override;
  void RunEnded(const RunOutcome& outcome) override;
  void ProcessPendingInput(Service why) override;
  void CloseWindow() override;

  void ShowProgress();
  void CreateControls();
  void ShowDesignState();
  void SetTabOrder();
  void ConnectHandlers();

  ConversionRun run_;
  // While the window is being made, the file list is read once at the end rather
  // than at each setting of its directory and mask.
  std::optional<FileListBox::Deferral> list_reading_deferred_;
  const Settings settings_;
  const std::string settings_path_;
  // The stored directory, as stored, while it could not be entered and the user
  // has picked no other: saved back as it was.
  std::optional<std::string> kept_directory_;
  // The UTF-8 mode's choices that the window shows no box for, as the settings
  // file holds them: kept for the runs and saved back as they were.
  bool no_marks_ = false;
  bool no_wrap_ = false;
  std::string links_ = "inline";
  QColor font_colour_ = Qt::black;
  std::int32_t font_colour_value_ = 0;
  std::int32_t font_pitch_ = 0;
  bool centred_ = false;
  // A close that came during a run: the settings are saved, the window goes when
  // the run has returned.
  bool close_after_run_ = false;
  // The bars' positions, shown when the window is next serviced.
  int file_position_ = 0;
  int total_position_ = 0;
  // When the run last handed the window its pending input, in the milliseconds of
  // the clock ProcessPendingInput reads; -1 before the first time.
  std::int64_t last_serviced_ms_ = -1;
  int service_interval_ = 30;
};

}  // namespace plaindoc
