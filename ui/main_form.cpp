// The window's design: every control at its place, with its caption, hint, tab
// order and accelerator, and the wiring of the handlers.
#include "ui/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "batch/messages.h"
#include "engine/eight_bit/reference_table.h"
#include "ui/app_title.h"
#include "ui/design_font.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/drive_combo_box.h"
#include "ui/platform/error_report.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/filter_combo_box.h"
#include "ui/platform/font_dialog.h"
#include "ui/platform/line_length_edit.h"

namespace plaindoc {

namespace {

constexpr int kClientWidth = 598;
// The design's 329 pixels and a row below the bars for the text mode.
constexpr int kClientHeight = 356;

const char* const kFilter = "Web pages (*.htm*;*.sht*)|*.htm*;*.sht*|All files (*)|*";

template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width, int height, QWidget* focus_control) {
  auto* label = Place(new QLabel(caption, parent), name, left, top, width, height);
  if (focus_control != nullptr) {
    label->setBuddy(focus_control);
    // Screen readers announce the control by its label, without the accelerator mark.
    focus_control->setAccessibleName(QString(caption).remove('&'));
  }
  return label;
}

// A label whose letter is underlined but takes no accelerator: it has no focus
// control, so Alt with that letter goes on to the next label that has one.
QLabel* MakePlainLabel(QWidget* parent, const char* name, const QString& before,
                       const QString& letter, const QString& after, int left, int top, int width,
                       int height, QWidget* described) {
  auto* label = Place(new QLabel(parent), name, left, top, width, height);
  label->setTextFormat(Qt::RichText);
  label->setText(before.toHtmlEscaped() + "<u>" + letter + "</u>" + after.toHtmlEscaped());
  described->setAccessibleName(before + letter + after);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, int left, int top) {
  auto* button = Place(new QPushButton(caption, parent), name, left, top, 69, 29);
  button->setToolTip(hint);
  button->setAccessibleName(QString(caption).remove('&'));
  return button;
}

}  // namespace

TMainForm::TMainForm(Settings settings, std::string settings_path, QWidget* parent)
    : QDialog(parent),
      run_(*this),
      settings_(std::move(settings)),
      settings_path_(std::move(settings_path)) {
  setObjectName("MainForm");
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setWindowIcon(QIcon(":/plaindoc/plaindoc.xpm"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(DesignFont());
  // Files and folders dropped from a file manager are opened (main_form_open.cpp).
  setAcceptDrops(true);
  CreateControls();
  SetTabOrder();
  ConnectHandlers();
  Guarded(this, [this] { ShowDesignState(); });
  // An error while the settings are applied is shown, and the window is made anyway
  // with what was applied before it.
  Guarded(this, [this] { FormCreate(); });
  list_reading_deferred_.reset();
}

// What the window shows before any settings: the start-up directory, the first
// filter and the design font.
void TMainForm::ShowDesignState() {
  FileType->setCurrentIndex(0);
  FileType->ApplyMask();
  Dir->SetDirectory(QDir::currentPath());
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls() {
  OpenButton = MakeButton(this, "OpenButton", "&Start", "Starts conversion of the file(s) selected",
                          510, 146);
  OpenButton->setDefault(true);
  ExitButton = MakeButton(this, "ExitButton", "E&xit", "Exits the program", 511, 254);

  Files = Place(new FileListBox(this), "Files", 8, 24, 221, 197);
  list_reading_deferred_.emplace(*Files);
  Files->setToolTip(
      "Select the file(s) you wish to convert to text; double-click to convert a single file "
      "without having to click Start");
  Dir = Place(new DirectoryListBox(this), "Dir", 240, 24, 243, 195);
  Dir->setToolTip("Select the directory containing the files you wish to convert");
  Dir->SetFileList(Files);
  Drive = Place(new DriveComboBox(this), "Drive", 240, 242, 243, 19);
  Drive->setToolTip("Select the drive containing the files you wish to convert");
  Drive->SetDirList(Dir);

  OutputExt = Place(new QLineEdit("txt", this), "OutputExt", 526, 41, 33, 21);
  OutputExt->setMaxLength(16);
  OutputExt->setToolTip("Enter the file type to be given to the converted files");
  // A drop anywhere on the window opens what was dropped, not its name as text.
  OutputExt->setAcceptDrops(false);
  LineLen = Place(new LineLengthEdit(this), "LineLen", 523, 113, 46, 22);
  LineLen->setToolTip("Enter the maximum line length in the converted files");
  for (QLineEdit* editor : LineLen->findChildren<QLineEdit*>()) editor->setAcceptDrops(false);

  AboutButton = MakeButton(this, "AboutButton", "&About...",
                           "Shows copyright and version information", 511, 218);
  FontButton = MakeButton(this, "FontButton", "&Font", "Select font to use", 510, 182);
  // The label "&Files to convert:" owns Alt+F; the button only shows its letter.
  FontButton->setShortcut(QKeySequence());

  ProgressBar = Place(new QProgressBar(this), "ProgressBar", 7, 292, 285, 30);
  TotalProgress = Place(new QProgressBar(this), "TotalProgress", 304, 292, 285, 30);
  for (QProgressBar* bar : {ProgressBar, TotalProgress}) {
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
  }

  FileType = Place(new FilterComboBox(this), "FileType", 8, 240, 225, 21);
  FileType->setToolTip("Select file types to display above");
  FileType->SetFileList(Files);
  FileType->SetFilter(kFilter);

  // The named references, one per line: the byte, then the name. Kept for
  // reference only; the engine has its own table.
  Entities = Place(new QPlainTextEdit(this), "Entities", 412, 216, 77, 13);
  QStringList rows;
  for (const NamedReference& row : kNamedReferences) {
    rows << QString::fromLatin1(reinterpret_cast<const char*>(&row.byte), 1) +
                QString::fromLatin1(row.name.data(), static_cast<int>(row.name.size()));
  }
  Entities->setPlainText(rows.join('\n'));
  Entities->setReadOnly(true);
  Entities->setEnabled(false);
  Entities->setFocusPolicy(Qt::NoFocus);
  Entities->setLineWrapMode(QPlainTextEdit::NoWrap);
  Entities->hide();

  Utf8Text = Place(new QCheckBox("&UTF-8 text", this), "Utf8Text", 8, 330, 100, 19);
  Utf8Text->setToolTip(
      "Check to convert today's web pages into UTF-8 text; clear for the classic 8-bit output");
  Utf8Text->setAccessibleName("UTF-8 text");
  // A choice of the UTF-8 mode: it can be checked only with UTF-8 text.
  MainContent = Place(new QCheckBox("&Main content only", this), "MainContent", 112, 330, 124, 19);
  MainContent->setToolTip(
      "Check to keep only each page's article, without its menus, headers, footers, sidebars, "
      "comments and forms (UTF-8 text only)");
  MainContent->setAccessibleName("Main content only");
  MainContent->setEnabled(false);
  RunSummaryLabel = Place(new QLabel(this), "RunSummaryLabel", 240, 330, 350, 19);

  FontDialog1 = new FontDialog(this);
  FontDialog1->setObjectName("FontDialog1");

  // Labels last in code but first in the design order of accelerators: Qt gives
  // each buddy its own shortcut, so the order does not decide here.
  Label4 = MakePlainLabel(this, "Label4", "Outpu", "t", " file type:", 487, 7, 106, 30, OutputExt);
  Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label4->setWordWrap(true);
  Label1 = MakeLabel(this, "Label1", "&Files to convert:", 8, 4, 221, 17, Files);
  Label2 = MakeLabel(this, "Label2", "&Directory:", 239, 4, 242, 17, Dir);
  Label3 = MakeLabel(this, "Label3", "Dri&ve:", 239, 222, 242, 19, Drive);
  Label5 = MakeLabel(this, "Label5", "File progress:", 8, 271, 285, 18, nullptr);
  ProgressBar->setAccessibleName("File progress:");
  Label6 = MakeLabel(this, "Label6", "Total progress:", 304, 271, 197, 18, nullptr);
  TotalProgress->setAccessibleName("Total progress:");
  Label7 = MakePlainLabel(this, "Label7", "Output ", "l", "ine length:", 487, 76, 106, 33, LineLen);
  Label7->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label8 = MakeLabel(this, "Label8", "Files of &type:", 11, 222, 218, 19, FileType);
}

void TMainForm::SetTabOrder() {
  QWidget* const order[] = {Files,    FileType,    Dir,        Drive,      OutputExt,   LineLen,
                            Utf8Text, MainContent, OpenButton, FontButton, AboutButton, ExitButton};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  for (QWidget* bar : {static_cast<QWidget*>(ProgressBar), static_cast<QWidget*>(TotalProgress)}) {
    bar->setFocusPolicy(Qt::NoFocus);
  }
}

// Every handler runs behind the error report: no error crosses the event loop.
void TMainForm::ConnectHandlers() {
  const auto guarded = [this](void (TMainForm::*handler)()) {
    return [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); };
  };
  connect(OpenButton, &QPushButton::clicked, this, guarded(&TMainForm::OpenButtonClick));
  connect(ExitButton, &QPushButton::clicked, this, guarded(&TMainForm::ExitButtonClick));
  connect(AboutButton, &QPushButton::clicked, this, guarded(&TMainForm::AboutButtonClick));
  connect(FontButton, &QPushButton::clicked, this, guarded(&TMainForm::FontButtonClick));
  connect(Files, &FileListBox::Click, this, guarded(&TMainForm::FilesClick));
  connect(Files, &FileListBox::Change, this, guarded(&TMainForm::FilesChange));
  connect(Files, &FileListBox::DoubleClick, this, guarded(&TMainForm::FilesDblClick));
  // Any directory entered replaces a stored one that could not be.
  connect(Dir, &DirectoryListBox::DirectoryChanged, this, [this] { kept_directory_.reset(); });
  connect(Utf8Text, &QCheckBox::toggled, MainContent, &QCheckBox::setEnabled);
}

// Centred on the screen when first shown, the focus on the list of files, the first
// control of the tab order, so that the first key goes there; later activations
// keep whatever control had the focus.
void TMainForm::showEvent(QShowEvent* event) {
  if (!centred_) {
    centred_ = true;
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    if (focusWidget() == nullptr) Files->setFocus();
  }
  QDialog::showEvent(event);
}

}  // namespace plaindoc
