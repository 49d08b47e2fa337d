// The settings file through the real window: applied at creation, saved at close.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "settings/settings.h"
#include "ui/main_form.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/filter_combo_box.h"
#include "ui/platform/line_length_edit.h"
#include "ui/window_font.h"

using plaindoc::LoadSettings;
using plaindoc::Settings;
using plaindoc::TMainForm;

// Each test writes a settings file or leaves it out, starts a real TMainForm on it, looks at the
// controls, closes the window and reads back what was saved. Start and Close dismiss message boxes
// by themselves, since a modal box would otherwise block the test for good. Every test function
// and data row gets fresh directories from init, so no saved value leaks into the next.
class SettingsFormTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> config_;
  std::unique_ptr<QTemporaryDir> start_dir_;
  // Must name the same file as SettingsFilePath, which Start uses; init points XDG_CONFIG_HOME at
  // config_ for that.
  QString Ini() const { return config_->filePath("plaindoc/Plaindoc.ini"); }

  // Adds the section header, so callers pass bare key lines, each ended by a newline. An existing
  // file is replaced whole. A failed QVERIFY leaves only this helper; the calling test goes on,
  // though marked as failed.
  void WriteIni(const QByteArray& keys) {
    QDir().mkpath(config_->filePath("plaindoc"));
    QFile file(Ini());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Plaindoc32]\n" + keys);
  }
  QByteArray ReadIni() const {
    QFile file(Ini());
    // The marker keeps a missing file apart from an empty one, and makes a failed comparison
    // readable.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }

  // Starts the window as the program does: settings loaded first. Boxes shown while
  // it is made are closed and their texts kept.
  std::unique_ptr<TMainForm> Start(QStringList* boxes = nullptr) {
    const std::string path = plaindoc::SettingsFilePath();
    QTimer closer;
    // An interval of zero fires on every pass of the event loop, including the nested loop a modal
    // box runs while the constructor or show() is waiting on it.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // Without a list the texts are dropped, so a test that cares about start-up errors has to
        // pass one.
        if (boxes != nullptr) *boxes << box->text();
        box->accept();
      }
    });
    closer.start();
    auto form = std::make_unique<TMainForm>(LoadSettings(path), path);
    form->show();
    return form;
  }

  // Closes the window; the texts of error boxes shown meanwhile are returned.
  QStringList Close(TMainForm& form) {
    QStringList boxes;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->accept();
      }
    });
    // Started before close(), because an error box shown by the close blocks there until the timer
    // accepts it. The timer dies with this function, so later boxes are not touched.
    closer.start();
    form.close();
    return boxes;
  }

 private slots:
  void init() {
    config_ = std::make_unique<QTemporaryDir>();
    start_dir_ = std::make_unique<QTemporaryDir>();
    // Set before any window is made, as Start asks for the settings path first. The current
    // directory is changed too, because the window falls back to it when no usable folder is
    // stored.
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    QDir::setCurrent(start_dir_->path());
  }

  void cleanup() {
    // Leaves the start directory before it is deleted, so the process does not stay in a directory
    // that is gone.
    QDir::setCurrent(QDir::tempPath());
    start_dir_.reset();
    config_.reset();
  }

  void aNewUserStartsWithTheDefaultsAndCloseSavesFifteenKeys() {
    auto form = Start();
    QCOMPARE(form->LineLen->Value(), 79);
    QCOMPARE(form->OutputExt->text(), QString("txt"));
    // Compared in canonical form, since the temporary path may lead through a symbolic link while
    // the form reports the resolved one.
    QCOMPARE(form->Dir->Directory(), QDir(start_dir_->path()).canonicalPath());
    QCOMPARE(form->FileType->currentIndex(), 0);
    QCOMPARE(form->Files->Mask(), QString("*.htm*;*.sht*"));
    QVERIFY(!form->Utf8Text->isChecked());
    QVERIFY(Close(*form).isEmpty());
    QVERIFY(!form->isVisible());

    // The default height is fixed in pixels, so the size in points depends on the screen: 11
    // pixels at 96 per inch are 11 * 72 / 96, about 8 points.
    const int ppi = plaindoc::PixelsPerInch();
    const QByteArray expected =
        "[Plaindoc32]\n"
        "OutputFileType=txt\n"
        "OutputLineLength=79\n"
        "WorkingDirectory=" +
        QFile::encodeName(form->Dir->Directory()) +
        "\n"
        "FileMask=0\n"
        "FontColour=0\n"
        "FontHeight=-11\n"
        "FontName=MS Sans Serif\n"
        "FontPitch=0\n"
        "FontSize=" +
        QByteArray::number(plaindoc::MulDiv(11, 72, ppi)) +
        "\n"
        "FontStyle=0\n"
        "Utf8Text=0\n"
        "MainContentOnly=0\n"
        "NoMarks=0\n"
        "NoWrap=0\n"
        "Links=inline\n";
    // Compares the whole file byte for byte, so the order of the keys and the absence of others
    // are checked as well.
    QCOMPARE(ReadIni(), expected);
  }

  void whatWasSavedIsShownAtTheNextStart() {
    // Lives outside the inner block, because the folder must still exist when the second window
    // opens it.
    QTemporaryDir work;
    {
      auto form = Start();
      form->OutputExt->setText("text");
      form->LineLen->SetValue(100);
      form->Dir->SetDirectory(work.path());
      form->FileType->setCurrentIndex(1);
      form->FileType->ApplyMask();
      QFont bold = form->font();
      bold.setBold(true);
      form->setFont(bold);
      form->Utf8Text->setChecked(true);
      // The main-content box can be used only in UTF-8 mode, so Utf8Text has to be checked first.
      QVERIFY(form->MainContent->isEnabled());
      form->MainContent->setChecked(true);
      QVERIFY(Close(*form).isEmpty());
    }
    // Only the tail is compared: the lines before it hold a temporary path and sizes that depend
    // on the screen.
    QVERIFY(
        ReadIni().endsWith("FontStyle=1\nUtf8Text=1\nMainContentOnly=1\nNoMarks=0\nNoWrap=0\n"
                           "Links=inline\n"));
    auto form = Start();
    QCOMPARE(form->OutputExt->text(), QString("text"));
    QCOMPARE(form->LineLen->Value(), 100);
    QCOMPARE(form->Dir->Directory(), QDir(work.path()).canonicalPath());
    QCOMPARE(form->FileType->currentIndex(), 1);
    QCOMPARE(form->Files->Mask(), QString("*"));
    QVERIFY(form->font().bold());
    QVERIFY(form->Utf8Text->isChecked());
    QVERIFY(form->MainContent->isChecked() && form->MainContent->isEnabled());
    // Cleared, it is saved as the 8-bit mode, and the main-content box waits for it.
    form->Utf8Text->setChecked(false);
    QVERIFY(!form->MainContent->isEnabled());
    Close(*form);
    // Read through LoadSettings rather than as text, so this checks the value the next start would
    // get.
    QVERIFY(!LoadSettings(Ini().toStdString()).Utf8Text);
  }

  void storedValuesAreAppliedByTheirRules_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("line_length");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("face");
    // The length is first cut to its low byte and then held between 32 and 250: 300 becomes 300 -
    // 256 = 44, 20 rises to 32, and -1 turns into 255 and drops to 250.
    QTest::addRow("cut to 8 bits")
        << QByteArray("OutputLineLength=300\n") << 44 << 0 << 0 << "MS Sans Serif";
    QTest::addRow("below the range")
        << QByteArray("OutputLineLength=20\n") << 32 << 0 << 0 << "MS Sans Serif";
    QTest::addRow("-1 is 255") << QByteArray("OutputLineLength=-1\n") << 250 << 0 << 0
                               << "MS Sans Serif";
    QTest::addRow("hex") << QByteArray("OutputLineLength=0x50\n") << 80 << 0 << 0
                         << "MS Sans Serif";
    QTest::addRow("all files") << QByteArray("FileMask=1\n") << 79 << 1 << 0 << "MS Sans Serif";
    // The filter index is cut to a byte in the same way and then limited to the last entry, 1. So
    // 2 gives 1, 256 gives 0, and -1 becomes 255 and then 1.
    QTest::addRow("no such filter")
        << QByteArray("FileMask=2\n") << 79 << 1 << 0 << "MS Sans Serif";
    QTest::addRow("256 is the first")
        << QByteArray("FileMask=256\n") << 79 << 0 << 0 << "MS Sans Serif";
    QTest::addRow("-1 is the last")
        << QByteArray("FileMask=-1\n") << 79 << 1 << 0 << "MS Sans Serif";
    // Style is a set of bits, here 1 for bold plus 4 for underline. Only the low four count, so 16
    // leaves nothing and -1 leaves 15.
    QTest::addRow("bold and underline")
        << QByteArray("FontStyle=5\n") << 79 << 0 << 5 << "MS Sans Serif";
    QTest::addRow("unknown style bits")
        << QByteArray("FontStyle=16\n") << 79 << 0 << 0 << "MS Sans Serif";
    QTest::addRow("every style") << QByteArray("FontStyle=-1\n") << 79 << 0 << 15
                                 << "MS Sans Serif";
    QTest::addRow("empty face") << QByteArray("FontName=\n") << 79 << 0 << 0 << "MS Sans Serif";
    // A face name is cut to 31 characters, so 40 letters come back as 31.
    QTest::addRow("long face") << QByteArray("FontName=" + QByteArray(40, 'F') + "\n") << 79 << 0
                               << 0 << QString(31, 'F');
  }
  void storedValuesAreAppliedByTheirRules() {
    QFETCH(QByteArray, keys);
    WriteIni(keys);
    auto form = Start();
    // QTEST compares with the named column of the current row, which saves fetching each expected
    // value.
    QTEST(form->LineLen->Value(), "line_length");
    QTEST(form->FileType->currentIndex(), "filter");
    QTEST(plaindoc::StyleBits(form->font()), "style");
    QTEST(form->font().family(), "face");
    Close(*form);
  }

  void sizeDecidesOverHeightAndPitchIsSavedBackAsZero() {
    // The two sizes contradict each other on purpose: at 96 pixels per inch 8 points are about 11
    // pixels, not the 20 that the height asks for. The height saved afterwards must follow from
    // the size.
    WriteIni("FontHeight=-20\nFontSize=8\nFontPitch=7\n");
    auto form = Start();
    const int ppi = plaindoc::PixelsPerInch();
    QCOMPARE(plaindoc::FontPixels(form->font(), ppi), plaindoc::MulDiv(8, ppi, 72));
    Close(*form);
    const Settings saved = LoadSettings(Ini().toStdString());
    QCOMPARE(saved.FontHeight, -plaindoc::MulDiv(8, ppi, 72));
    QCOMPARE(saved.FontSize, 8);
    // The stored 7 is not kept, unlike the pitch of 2 in the missing-directory test, which comes
    // back unchanged.
    QCOMPARE(saved.FontPitch, 0);
  }

  void aHugeStoredSizeIsCapped() {
    // Both values are far out of range, so the limit of 400 pixels has to hold whichever of them
    // is used.
    WriteIni("FontSize=1000000\nFontHeight=-2000000000\n");
    auto form = Start();
    QVERIFY(plaindoc::FontPixels(form->font(), plaindoc::PixelsPerInch()) <= 400);
    Close(*form);
  }

  // A large stored font cuts captions off at the controls' design sizes: the
  // controls stay where they are, and a cut caption is shown whole in its tooltip.
  void captionsCutByALargeFontAreShownWholeInTooltips() {
    QRect about_place;
    {
      auto form = Start();
      // Taken with the default font, as the reference for the check that a larger font moves and
      // resizes nothing.
      about_place = form->AboutButton->geometry();
      QCOMPARE(form->AboutButton->toolTip(), QString("Shows copyright and version information"));
      QCOMPARE(form->Label7->toolTip(), QString());
      Close(*form);
    }
    // Written after the first window has closed, since that close saves its own settings over the
    // file.
    WriteIni("FontName=DejaVu Serif\nFontSize=14\nFontStyle=1\n");
    QStringList boxes;
    auto form = Start(&boxes);
    QCOMPARE(boxes, QStringList());
    QVERIFY(form->font().bold());
    QCOMPARE(form->AboutButton->geometry(), about_place);
    // The full caption comes first and the button's own hint below it. Label7 has no hint, so its
    // tooltip is the caption alone, without an empty line.
    QCOMPARE(form->AboutButton->toolTip(),
             QString("About...\nShows copyright and version information"));
    QCOMPARE(form->Label7->toolTip(), QString("Output line length:"));
    // A caption that still fits keeps its plain hint.
    QCOMPARE(form->Label5->toolTip(), QString());
    Close(*form);
  }

  void coloursAndSystemColoursRoundTrip() {
    // The lowest byte is the red part, so 255 is pure red and not blue.
    WriteIni("FontColour=255\n");  // red
    auto form = Start();
    QCOMPARE(form->FontColour(), QColor(255, 0, 0));
    Close(*form);
    QCOMPARE(LoadSettings(Ini().toStdString()).FontColour, 255);

    WriteIni("FontColour=-2147483640\n");  // the system's window text colour
    form = Start();
    QCOMPARE(form->FontColour(), form->palette().color(QPalette::WindowText));
    Close(*form);
    // The stored number itself must come back, not the colour it stood for on this system, or the
    // setting would stop following the system's colours.
    QCOMPARE(LoadSettings(Ini().toStdString()).FontColour, -2147483640);
  }

  // An unplugged disk: the error box, the window in the start-up directory, every
  // other choice applied, and the stored folder kept for the next start unless the
  // user picks another.
  void aMissingDirectoryResetsNothingElse_data() {
    QTest::addColumn<bool>("browse");
    QTest::newRow("kept") << false;
    QTest::newRow("another picked") << true;
  }
  void aMissingDirectoryResetsNothingElse() {
    QFETCH(bool, browse);
    const QByteArray keys =
        "OutputFileType=text\nOutputLineLength=100\nWorkingDirectory=/no/such/directory\n"
        "FileMask=1\nFontColour=255\nFontName=DejaVu Serif\nFontPitch=2\nFontSize=11\n"
        "FontStyle=6\nUtf8Text=1\n";
    WriteIni(keys);
    QStringList boxes;
    auto form = Start(&boxes);
    // Exactly one box is expected; the fallback to the start-up directory must not raise another.
    QCOMPARE(boxes, QStringList{"File not found."});
    QCOMPARE(form->Dir->Directory(), QDir(start_dir_->path()).canonicalPath());
    QCOMPARE(form->FileType->currentIndex(), 1);
    QCOMPARE(form->Files->Mask(), QString("*"));
    QCOMPARE(form->font().family(), QString("DejaVu Serif"));
    // 6 is 2 for italic plus 4 for underline; bold, 1, is not set.
    QVERIFY(form->font().italic() && form->font().underline() && !form->font().bold());
    QCOMPARE(form->FontColour(), QColor(255, 0, 0));
    QCOMPARE(form->FontPitch(), 2);
    QVERIFY(form->Utf8Text->isChecked());
    QTemporaryDir other;
    if (browse) form->Dir->SetDirectory(other.path());
    QVERIFY(Close(*form).isEmpty());

    const Settings saved = LoadSettings(Ini().toStdString());
    // The fallback directory shown in the window must not be saved in place of the stored one.
    // Only a folder picked during the session replaces it.
    QCOMPARE(QString::fromStdString(saved.WorkingDirectory),
             browse ? QDir(other.path()).canonicalPath() : QString("/no/such/directory"));
    QCOMPARE(saved.OutputFileType, std::string("text"));
    QCOMPARE(saved.OutputLineLength, 100);
    QCOMPARE(saved.FileMask, 1);
    QCOMPARE(saved.FontColour, 255);
    QCOMPARE(saved.FontName, std::string("DejaVu Serif"));
    QCOMPARE(saved.FontPitch, 2);
    QCOMPARE(saved.FontSize, 11);
    QCOMPARE(saved.FontStyle, 6);
    QVERIFY(saved.Utf8Text);
  }

  void anEmptyDirectoryOrTypeIsKept() {
    WriteIni("WorkingDirectory=\nOutputFileType=\n");
    auto form = Start();
    QCOMPARE(form->Dir->Directory(), QDir(start_dir_->path()).canonicalPath());
    // A stored empty type is a choice of its own and is not replaced by the default "txt", which
    // applies when the key is absent.
    QCOMPARE(form->OutputExt->text(), QString());
    Close(*form);
  }

  // A settings file that cannot be replaced: the close says so, and that the
  // session's choices are lost, and the window closes all the same.
  void anUnwritableFileIsToldAndTheWindowStillCloses_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("a folder of its name") << true;
  }
  void anUnwritableFileIsToldAndTheWindowStillCloses() {
    QFETCH(bool, folder);
    if (folder) {
      // Makes a directory at the very path of the settings file, so a file can neither be opened
      // nor put there.
      QVERIFY(QDir().mkpath(Ini()));
    } else {
      WriteIni("OutputLineLength=60\n");
      // The permissions are reduced only after the content is written, as WriteIni itself needs to
      // write.
      QFile(Ini()).setPermissions(QFile::ReadOwner);
    }
    auto form = Start();
    form->LineLen->SetValue(90);
    QCOMPARE(Close(*form), QStringList{"Unable to write to Plaindoc.ini, so the settings chosen "
                                       "in this session are lost."});
    QVERIFY(!form->isVisible());
    if (folder) {
      QVERIFY(QFileInfo(Ini()).isDir());
    } else {
      // The old file survives intact: it still says 60 and holds no trace of the 90 set in this
      // session.
      QCOMPARE(ReadIni(), QByteArray("[Plaindoc32]\nOutputLineLength=60\n"));
    }
  }

  void closingDuringARunSavesAtOnce() {
    QTemporaryDir work;
    QFile page(work.filePath("a.htm"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    // Large enough for many progress steps: with 40000 bytes a step is 400, and each step lets the
    // run handle pending events, which is when the watcher gets its turn.
    page.write(QByteArray(40000, 'x'));
    page.close();
    auto form = Start();
    form->Dir->SetDirectory(work.path());
    form->Files->setFocus();
    // Selects every file in the list; with nothing selected the run would end before it began.
    QTest::keyClick(form->Files, Qt::Key_A, Qt::ControlModifier);
    QByteArray saved_during_run;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      // The second condition closes the window only once. ReadIni returns at least its marker for
      // a missing file, so the array is empty only if the file was there without content.
      if (form->Converting() && saved_during_run.isEmpty()) {
        form->close();
        saved_during_run = ReadIni();
      }
    });
    watcher.start();
    // The run takes place inside this click, so by the next line the watcher has had its chance.
    // If it never saw a run, the array is still empty and the check fails.
    QTest::mouseClick(form->OpenButton, Qt::LeftButton);
    QVERIFY(saved_during_run.contains("OutputLineLength=79"));
  }
};

// Real widgets are shown, so this needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(SettingsFormTest)
#include "settings_form_test.moc"
