// The window driven as a user drives it: real clicks and keys, offscreen.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "event_watcher.h"
#include "ui/main_form.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/drive_combo_box.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/filter_combo_box.h"
#include "ui/platform/font_dialog.h"
#include "ui/platform/line_length_edit.h"
#include "ui/run_front_end.h"

using plaindoc::testing::Watcher;

using plaindoc::TMainForm;

namespace {

// The loop adds whole eight-byte groups and may pass `size`, so the cut afterwards makes the
// length exact: Page(20) grows to 24 bytes and comes back as 20. Tests depend on exact sizes,
// since 409600 bytes are accepted and 409601 are refused.
QByteArray Page(int size) {
  QByteArray text;
  while (text.size() < size) text += "wwwwwww ";
  text.truncate(size);
  return text;
}

}  // namespace

// Qt Test runs each private slot as a test on one object of this class, with init() before it and
// cleanup() after it. A click on Start returns only when the run is over, so whatever must happen
// during a run or while a modal box is open is done in a Watcher callback set up before the click.
// A callback returns false to be called again, and true once it has done its last action.
class MainFormTest : public QObject {
  Q_OBJECT

 private:
  // Lives as long as the test object, unlike `dir_`, because XDG_CONFIG_HOME is set once and every
  // form closed afterwards may save there.
  QTemporaryDir config_;
  // Held by pointer so that init() can give each test an empty directory; the inputs and the
  // outputs both lie in it.
  std::unique_ptr<QTemporaryDir> dir_;
  // Held by pointer so that a test can also drop the window and open another, as
  // theFirstKeysGoToTheListOfFiles does.
  std::unique_ptr<TMainForm> form_;

  QString At(const QString& name) const { return dir_->filePath(name); }
  // The file is closed when the helper returns, so its bytes are on disk before a run reads them.
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(At(name));
    // On failure this returns from the helper only: the failure is recorded, but the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened reads as "(missing)", which keeps it apart from an empty output
  // and lets a test expect the absence of a file.
  QByteArray Read(const QString& name) const {
    QFile file(At(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }

  // Matches the whole name, so "x.htm" does not find "x.html"; null when the list does not show
  // the file.
  QListWidgetItem* Item(const QString& name) const {
    const auto found = form_->Files->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  // Without a modifier the click replaces the selection; with Control it toggles the one item and
  // keeps the others. The click goes to the viewport because that is the widget of a list that
  // takes the mouse, and visualItemRect() is in its coordinates.
  void ClickItem(const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QListWidgetItem* item = Item(name);
    QVERIFY2(item != nullptr, qPrintable(name));
    QTest::mouseClick(form_->Files->viewport(), Qt::LeftButton, modifiers,
                      form_->Files->visualItemRect(item).center());
  }
  void SelectAll() {
    form_->Files->setFocus();
    QTest::keyClick(form_->Files, Qt::Key_A, Qt::ControlModifier);
  }
  // Tests write their files first and browse afterwards, so that the files exist when the
  // directory is listed.
  void Browse() { form_->Dir->SetDirectory(dir_->path()); }
  // On its box: a check box takes clicks on its box and caption only.
  void ClickCheckBox(QCheckBox* box) {
    // Without a point the click would go to the centre of the widget, which can lie to the right
    // of a short caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }

 private slots:
  // Closing the window saves the settings: never into the user's own.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit()); }

  // The current directory is set before the form is made because a new form lists the current
  // directory.
  void init() {
    // Browsing makes the listed directory current, and the last test's is gone.
    QDir::setCurrent(QDir::tempPath());
    dir_ = std::make_unique<QTemporaryDir>();
    form_ = std::make_unique<TMainForm>();
    // Every move of the bars hands over input, so a test can act at a given point.
    form_->SetServiceInterval(0);
    form_->show();
    form_->activateWindow();
    // Clicks need a window that is shown and laid out. If this fails, Qt Test skips the test slot
    // but still calls cleanup().
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  // The form goes first because it may still be listing `dir_`. This also runs after a test that a
  // failed check ended early.
  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  // Other tests lean on these defaults: with the type "txt" the input a.htm gives a.txt, and with
  // the box unchecked a run uses the eight-bit mode.
  void startsIdleWithStartDisabled() {
    QCOMPARE(form_->windowTitle(), QString("Plaindoc v1.2/32-bit"));
    QVERIFY(!form_->OpenButton->isEnabled());
    QCOMPARE(form_->OutputExt->text(), QString("txt"));
    QCOMPARE(form_->LineLen->Value(), 79);
    // "*.htm*" takes in both .htm and .html but not .txt, so the default outputs stay out of the
    // list.
    QCOMPARE(form_->Files->Mask(), QString("*.htm*;*.sht*"));
    QCOMPARE(form_->size(), QSize(598, 356));
    QVERIFY(!form_->Utf8Text->isChecked());
  }

  void selectingEnablesStartAndBrowsingDisablesIt() {
    Write("a.htm", "a");
    Browse();
    QVERIFY(!form_->OpenButton->isEnabled());
    ClickItem("a.htm");
    QVERIFY(form_->OpenButton->isEnabled());
    // The selected name belongs to the old directory, so Start must not stay enabled for it.
    form_->Dir->SetDirectory(QDir::tempPath());
    QVERIFY(!form_->OpenButton->isEnabled());
  }

  void startConvertsTheSelectionAndRestoresTheWindow() {
    // The 3000 bytes make the bar move many times, which gives the watcher its chance to see this
    // file's caption.
    Write("one.htm", "<h1>One</h1>" + Page(3000));
    Write("two.html", "two");
    Write("skip.htm", "not selected");
    Browse();
    ClickItem("one.htm");
    ClickItem("two.html", Qt::ControlModifier);
    QStringList captions;
    QString exit_caption;
    Watcher watcher([&] {
      if (!captions.contains(form_->windowTitle())) captions << form_->windowTitle();
      // Recorded only while converting; otherwise the restored "E&xit" could overwrite the caption
      // that the test is after.
      if (form_->Converting()) exit_caption = form_->ExitButton->text();
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);

    QVERIFY(Read("one.txt").startsWith("-===One===-\r\n"));
    QCOMPARE(Read("two.txt"), QByteArray("two\r\n"));
    QVERIFY(!QFile::exists(At("skip.txt")));
    QVERIFY(captions.contains("one.htm - Plaindoc v1.2/32-bit"));
    QCOMPARE(exit_caption, QString("&Cancel"));
    QCOMPARE(form_->windowTitle(), QString("Plaindoc v1.2/32-bit"));
    QCOMPARE(form_->ExitButton->text(), QString("E&xit"));
    QCOMPARE(form_->ExitButton->toolTip(), QString("Exits the program"));
    QVERIFY(form_->OpenButton->isEnabled() && form_->AboutButton->isEnabled() &&
            form_->FontButton->isEnabled());
    QCOMPARE(form_->ProgressBar->value(), 0);
    QCOMPARE(form_->TotalProgress->value(), 0);
    QVERIFY(!form_->Converting());
    // Null means that no override cursor is left, so the busy cursor of the run was taken back as
    // often as it was set.
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // The outputs are not web pages and do not show in the list: a line in the bottom
  // row says what the run did, until the next run or a change of the selection.
  void theBottomRowSaysWhatTheLastRunDid() {
    Write("a.htm", "a");
    Write("b.htm", "b");
    // One byte over the limit, so the second run refuses this file and opens a message box.
    Write("big.htm", QByteArray(409601, 'x'));
    Browse();
    ClickItem("a.htm");
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QCOMPARE(form_->RunSummaryLabel->text(), QString("1 file converted."));
    const QRect row = form_->RunSummaryLabel->geometry();
    QVERIFY(!row.intersects(form_->Utf8Text->geometry()) && form_->rect().contains(row));

    // Changing the selection is what clears the line, before any new run starts.
    SelectAll();
    QVERIFY(form_->RunSummaryLabel->text().isEmpty());
    // A marker that differs from the empty text expected below, so the test also fails if the box
    // never opens.
    QString during = "(not seen)";
    Watcher watcher([&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // Read while the run is still going, which shows that the line stays empty until the run
        // has ended. The box must then be accepted for the run to go on.
        during = form_->RunSummaryLabel->text();
        box->accept();
      }
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QCOMPARE(during, QString());
    QCOMPARE(form_->RunSummaryLabel->text(), QString("2 files converted, 1 refused (big.htm)."));
    form_->Dir->SetDirectory(QDir::tempPath());
    QVERIFY(form_->RunSummaryLabel->text().isEmpty());
  }

  void doubleClickConvertsThatFile() {
    Write("a.htm", "a");
    Write("b.htm", "b");
    Browse();
    ClickItem("a.htm");
    QListWidgetItem* item = Item("b.htm");
    const QPoint at = form_->Files->visualItemRect(item).center();
    // This plain click moves the selection from a.htm to b.htm, so the double click converts b.htm
    // alone.
    QTest::mouseClick(form_->Files->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form_->Files->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(Read("b.txt"), QByteArray("b\r\n"));
    QVERIFY(!QFile::exists(At("a.txt")));
  }

  void cancelInTheThirdOfFiveFiles() {
    // At 40000 bytes one step of the bar stands for about 400 bytes, so a cancel at 50 falls near
    // byte 20000.
    const QByteArray page = Page(40000);
    for (const char* name : {"1.htm", "2.htm", "3.htm", "4.htm", "5.htm"}) Write(name, page);
    Browse();
    SelectAll();
    bool boxSeen = false;
    Watcher watcher([&] {
      // Once true it stays true, so a box that was open at any call of the watcher is remembered
      // until the check after the run.
      boxSeen = boxSeen || QApplication::activeModalWidget() != nullptr;
      if (form_->windowTitle().startsWith("3.htm") && form_->ProgressBar->value() >= 50) {
        QTest::mouseClick(form_->ExitButton, Qt::LeftButton);
        return true;
      }
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);

    const QByteArray whole = Read("1.txt");
    QCOMPARE(Read("2.txt"), whole);
    const QByteArray partial = Read("3.txt");
    // The cancel comes near the middle, and the bounds of a third and three quarters leave room
    // for the input being handed over a little later.
    QVERIFY(partial.size() > whole.size() / 3 && partial.size() < whole.size() * 3 / 4);
    // The last two bytes of the partial output are the line end that closes the cut line. The
    // whole output has more text there, so they are left out of the comparison.
    QVERIFY(whole.startsWith(partial.left(partial.size() - 2)));
    QVERIFY(!QFile::exists(At("4.txt")) && !QFile::exists(At("5.txt")));
    QVERIFY(!boxSeen);
    QVERIFY(form_->isVisible());  // Cancel did not close the window
    // The file being converted at the cancel counts as converted, since its partial output was
    // saved: 1, 2 and 3 make three.
    QCOMPARE(form_->RunSummaryLabel->text(), QString("Cancelled after 3 of 5 files."));
    QCOMPARE(form_->ExitButton->text(), QString("E&xit"));
  }

  void cancelActsWithTheDefaultServiceInterval() {
    // init() set the interval to 0, which hands over input at every move of the bars; here the
    // cancel must also work when that happens less often.
    form_->SetServiceInterval(30);
    QStringList names;
    for (int i = 0; i < 12; ++i) {
      // Padding to two digits keeps the names in numeric order when sorted: f02 comes before f10,
      // while an unpadded f2 would come after it.
      names << QString("f%1.htm").arg(i, 2, 10, QChar('0'));
      Write(names.back(), Page(409600));
    }
    Browse();
    SelectAll();
    Watcher watcher([&] {
      // Waits for the run, because the same button closes the window when no run is on.
      if (!form_->Converting()) return false;
      form_->ExitButton->click();
      return true;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    // Input is handed over after every file at the latest.
    QVERIFY(QFile::exists(At("f00.txt")));
    // The cancel may land in the first file or the second, so nothing is claimed about f01.txt.
    QVERIFY(!QFile::exists(At("f02.txt")));
  }

  // The names begin with a, b and c so that the refused file comes first, the cancelled one
  // second, and one remains that must not be begun.
  void tooLargeFileMessageThenTheRunGoesOnAndExitStillCancels() {
    Write("a-big.htm", QByteArray(409601, 'x'));
    Write("b-next.htm", Page(40000));
    Write("c-last.htm", "last");
    Browse();
    SelectAll();
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool cancelled = false;
    Watcher watcher([&] {
      // Two stages in one watcher: it accepts the box and returns false to be called again, then
      // cancels in the middle of the second file.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
      } else if (form_->windowTitle().startsWith("b-next") && form_->ProgressBar->value() >= 50) {
        form_->ExitButton->click();
        cancelled = true;
        return true;
      }
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);

    QCOMPARE(caption, QString("a-big.htm"));
    // The run's own message breaks its line with "\r\n"; the box shows it with "\n" alone.
    QCOMPARE(text, QString("This file is larger than 409600 bytes and cannot be converted. \n"
                           "Contact the author and ask for a better version! "
                           "https://plaindoc.example.org/"));
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(cancelled);
    QVERIFY(!QFile::exists(At("a-big.txt")));
    QVERIFY(QFile::exists(At("b-next.txt")));
    QVERIFY(!QFile::exists(At("c-last.txt")));
    QVERIFY(form_->isVisible());
    // A refused file counts among the files dealt with: one refused and one converted give "2 of
    // 3".
    QCOMPARE(form_->RunSummaryLabel->text(),
             QString("Cancelled after 2 of 3 files, 1 refused (a-big.htm)."));
  }

  void anErrorIsReportedAfterTheWindowIsRestored() {
    Write("a.htm", "a");
    Write("a.txt", "locked");
    // Creating the output fails only for a user who is bound by file permissions; the superuser
    // could write to the file all the same.
    QFile(At("a.txt")).setPermissions(QFile::ReadOwner);
    Browse();
    ClickItem("a.htm");
    QString text, title;
    bool restored = false;
    Watcher watcher([&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        title = box->windowTitle();
        // Taken while the error box is still open, which proves that the window was restored
        // before the error was shown.
        restored = !form_->Converting() && form_->ExitButton->text() == "E&xit";
        box->accept();
        return true;
      }
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    // The error's own text has no full stop; the window adds it.
    QCOMPARE(text, "Cannot create file " + At("a.txt") + ".");
    QCOMPARE(title, QString("Plaindoc v1.2/32-bit"));
    QVERIFY(restored);
    QCOMPARE(Read("a.txt"), QByteArray("locked"));
    QCOMPARE(form_->RunSummaryLabel->text(),
             QString("Stopped by an error at a.htm after 0 of 1 file."));
  }

  // Outputs that would replace what the run reads or wrote: the second of two inputs
  // with one output, or a web page of the list, ends the run, named in the error box.
  void anOutputOverAnotherFileIsNamedInTheErrorBox_data() {
    // Qt Test runs the test of the same name once for each row added here. The column names and
    // types must agree with its QFETCH lines.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("summary");
    // x.htm is converted to x.txt first; x.html would then have the same output, so the run ends
    // after 1 of 2 files.
    QTest::newRow("two inputs, one output")
        << "txt" << QStringList{"x.htm", "x.html"} << "x.txt: Is the output of x.htm."
        << "Stopped by an error at x.html after 1 of 2 files.";
    // With the type "htm" the only input, x.html, would be written over x.htm, which the list's
    // mask matches although it is not selected.
    QTest::newRow("a web page not selected")
        << "htm" << QStringList{"x.html"} << "x.htm: Is a web page."
        << "Stopped by an error at x.html after 0 of 1 file.";
  }
  void anOutputOverAnotherFileIsNamedInTheErrorBox() {
    QFETCH(QString, type);
    QFETCH(QStringList, selected);
    QFETCH(QString, message);
    QFETCH(QString, summary);
    Write("x.htm", "one");
    Write("x.html", "two");
    Browse();
    form_->OutputExt->setText(type);
    // Nothing is selected yet, so each Control click adds its file.
    for (const QString& name : selected) ClickItem(name, Qt::ControlModifier);
    QStringList boxes;
    Watcher watcher([&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->accept();
        return true;
      }
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    // The row's message begins with a file name, so At() puts the directory in front of it:
    // "x.htm: Is a web page." becomes the full path followed by the reason.
    QCOMPARE(boxes, QStringList{"Cannot create file " + At(message)});
    QCOMPARE(form_->RunSummaryLabel->text(), summary);
    QCOMPARE(Read("x.htm"), QByteArray("one"));
    QCOMPARE(Read("x.html"), QByteArray("two"));
    // Only the row with two inputs gets as far as writing x.txt, and it holds the text of the
    // first.
    QCOMPARE(Read("x.txt"), QByteArray(selected.size() == 2 ? "one\r\n" : "(missing)"));
  }

  void noSelectionDoesNothing() {
    Write("a.htm", "a");
    Browse();
    // Called directly because Start is disabled without a selection and a mouse click on it would
    // do nothing.
    form_->OpenButtonClick();
    QCOMPARE(form_->windowTitle(), QString("Plaindoc v1.2/32-bit"));
    QVERIFY(!QFile::exists(At("a.txt")));
  }

  void typedLineLengthIsReadWhenEnterPressesStart() {
    // One word without a space leaves no earlier place to break, so the first line end falls
    // exactly at the line length used.
    Write("a.htm", QByteArray(600, 'x'));
    Browse();
    ClickItem("a.htm");
    form_->LineLen->setFocus();
    form_->LineLen->lineEdit()->selectAll();
    QTest::keyClicks(form_->LineLen, "999");
    QTest::keyClick(form_->LineLen, Qt::Key_Return);
    // The typed 999 is held to 250 when the run reads it, while the field keeps the text as typed.
    QCOMPARE(Read("a.txt").indexOf("\r\n"), 250);
    QCOMPARE(form_->LineLen->text(), QString("999"));
  }

  void enterPressesStartAndEscapeExits() {
    Write("a.htm", "a");
    Browse();
    ClickItem("a.htm");
    form_->Files->setFocus();
    QTest::keyClick(form_->Files, Qt::Key_Return);
    QCOMPARE(Read("a.txt"), QByteArray("a\r\n"));
    // No run is on at this point, so Escape closes the window; during a run it cancels instead.
    QTest::keyClick(form_->Files, Qt::Key_Escape);
    QVERIFY(!form_->isVisible());
  }

  // The first key reaches the list of files, so Ctrl+A and Enter convert them all;
  // a window that loses and regains activation keeps the control that had the focus.
  void theFirstKeysGoToTheListOfFiles() {
    Write("a.htm", "a");
    Write("b.htm", "b");
    form_.reset();
    // The new form opens in the current directory and so lists the files without Browse(), and the
    // focus is where the form itself put it.
    QDir::setCurrent(dir_->path());
    form_ = std::make_unique<TMainForm>();
    form_->show();
    form_->activateWindow();
    // Waits for an active window, not just an exposed one, because the application has no focus
    // widget until one of its windows is active.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), form_->Files);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Read("a.txt"), QByteArray("a\r\n"));
    QCOMPARE(Read("b.txt"), QByteArray("b\r\n"));
    QCOMPARE(QApplication::focusWidget(), form_->Files);

    form_->Dir->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), form_->Dir);
  }

  // A run disables the Start button that was clicked, which passes the focus on
  // to Exit; it comes back, so that the next Enter does not close the window.
  void theFocusReturnsToStartAfterItsRun() {
    Write("a.htm", "a");
    Browse();
    ClickItem("a.htm");
    // Set beforehand so that the test does not depend on whether a mouse click gives a button the
    // focus on the platform at hand.
    form_->OpenButton->setFocus();
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QCOMPARE(Read("a.txt"), QByteArray("a\r\n"));
    QCOMPARE(QApplication::focusWidget(), form_->OpenButton);
  }

  void escapeDuringARunCancels() {
    for (const char* name : {"1.htm", "2.htm"}) Write(name, Page(40000));
    Browse();
    SelectAll();
    Watcher watcher([&] {
      // The bar stands at 0 outside a run, so this condition cannot hold before the run has
      // started.
      if (form_->ProgressBar->value() >= 50) {
        QTest::keyClick(form_.get(), Qt::Key_Escape);
        return true;
      }
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QVERIFY(QFile::exists(At("1.txt")));
    QVERIFY(!QFile::exists(At("2.txt")));
    QVERIFY(form_->isVisible());
  }

  void acceleratorsReachTheirControls() {
    QTest::keyClick(form_.get(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->FileType));
    QTest::keyClick(form_.get(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->Files));
    QTest::keyClick(form_.get(), Qt::Key_D, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->Dir));
    QTest::keyClick(form_.get(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->Drive));
    // Alt+L moves nothing: the focus stays on the control that Alt+V gave it to.
    QTest::keyClick(form_.get(), Qt::Key_L, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->Drive));
    // Alt+F never reaches the Font button.
    QSignalSpy font_clicks(form_->FontButton, &QPushButton::clicked);
    QTest::keyClick(form_.get(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(font_clicks.count(), 0);

    QString about;
    Watcher watcher([&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        about = box->windowTitle();
        box->accept();
        return true;
      }
      return false;
    });
    // A button's accelerator presses it visibly, so the click comes a moment later.
    QTest::keyClick(form_.get(), Qt::Key_A, Qt::AltModifier);
    // Keeps handling events until the text arrives or the time runs out; a plain comparison would
    // come before the click.
    QTRY_COMPARE(about, QString("About"));
    // The About box had taken the activation, and accelerators work only in the active window.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!form_->isVisible());
  }

  void tabOrderFollowsTheDesign() {
    QWidget* const order[] = {form_->Files,       form_->FileType,   form_->Dir,
                              form_->Drive,       form_->OutputExt,  form_->LineLen,
                              form_->Utf8Text,    form_->OpenButton, form_->FontButton,
                              form_->AboutButton, form_->ExitButton};
    // Tab passes over disabled controls, and Start is disabled while nothing is selected.
    form_->OpenButton->setEnabled(true);
    form_->Files->setFocus();
    // Starts at 1 because the first control already has the focus.
    for (std::size_t i = 1; i < std::size(order); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      // Composite controls give the focus to an inner editor.
      QVERIFY2(focus == order[i] || order[i]->isAncestorOf(focus),
               qPrintable(QString("step %1: %2").arg(i).arg(focus->objectName())));
    }
  }

  void aboutBoxText() {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Watcher watcher([&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        icon = box->icon();
        box->accept();
        return true;
      }
      return false;
    });
    QTest::mouseClick(form_->AboutButton, Qt::LeftButton);
    QCOMPARE(text, QString("Plaindoc v1.2/32-bit, copyright (C) 2026 the Plaindoc developers.\n"
                           "Converts HTML documents to ASCII text.\n"
                           "See PLAINDOC.TXT or my home page for details:\n"
                           "https://plaindoc.example.org/"));
    QCOMPARE(icon, QMessageBox::Information);
  }

  void cancellingTheFontDialogKeepsTheFont() {
    const QFont before = form_->font();
    // Compared apart from the font because a QFont holds no colour.
    const QColor colour = form_->FontColour();
    Watcher watcher([&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        qobject_cast<QDialog*>(dialog)->reject();
        return true;
      }
      return false;
    });
    QTest::mouseClick(form_->FontButton, Qt::LeftButton);
    QCOMPARE(form_->font(), before);
    QCOMPARE(form_->FontColour(), colour);
  }

  void closingDuringARunWaitsForTheRunToEnd() {
    for (const char* name : {"1.htm", "2.htm"}) Write(name, Page(40000));
    Browse();
    SelectAll();
    bool visible_after_close = false;
    Watcher watcher([&] {
      if (form_->ProgressBar->value() >= 50) {
        form_->close();
        // Read straight after close(), while the run is still going: the window must refuse to go
        // at once and close only after the last file.
        visible_after_close = form_->isVisible();
        return true;
      }
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QVERIFY(visible_after_close);
    QVERIFY(QFile::exists(At("2.txt")));  // the run went on to its end
    QVERIFY(!form_->isVisible());
  }

  void everyControlHasAnAccessibleName() {
    const QWidget* const controls[] = {form_->Files,      form_->FileType,    form_->Dir,
                                       form_->Drive,      form_->OutputExt,   form_->LineLen,
                                       form_->OpenButton, form_->FontButton,  form_->AboutButton,
                                       form_->ExitButton, form_->ProgressBar, form_->TotalProgress,
                                       form_->Utf8Text};
    for (const QWidget* control : controls) {
      QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
      // An ampersand marks the underlined letter in a caption and would be noise in a name that is
      // read aloud.
      QVERIFY(!control->accessibleName().contains('&'));
    }
    QCOMPARE(form_->Files->accessibleName(), QString("Files to convert:"));
    QCOMPARE(form_->OutputExt->accessibleName(), QString("Output file type:"));
    QCOMPARE(form_->Utf8Text->accessibleName(), QString("UTF-8 text"));
  }

  // The letter underlined in each caption, "&x" or "<u>x</u>"; U only in "&UTF-8 text".
  void theTextModesLetterIsInNoOtherCaption() {
    const QRegularExpression underlined("&([^&])|<u>(.)</u>");
    QStringList owners;
    // Direct children only, so that labels and buttons inside composite controls or their pop-ups
    // are not counted as captions of the window.
    const auto own = Qt::FindDirectChildrenOnly;
    QStringList captions;
    for (const QLabel* label : form_->findChildren<QLabel*>(QString(), own)) {
      captions << label->text();
    }
    for (const QAbstractButton* button : form_->findChildren<QAbstractButton*>(QString(), own)) {
      captions << button->text();
    }
    // Cancel replaces Exit during a run.
    captions << "&Cancel";
    for (const QString& caption : captions) {
      const QRegularExpressionMatch m = underlined.match(caption);
      // Only one of the two groups can match, so joining them gives the letter: "&UTF-8 text"
      // gives "U". A caption without an underlined letter gives an empty string.
      const QString letter = m.captured(1) + m.captured(2);
      if (letter.compare("u", Qt::CaseInsensitive) == 0) owners << caption;
    }
    QCOMPARE(owners, QStringList{"&UTF-8 text"});

    QTest::keyClick(form_.get(), Qt::Key_U, Qt::AltModifier);
    // As with Alt+A, the box may be toggled a moment after the key, so the check waits for it.
    QTRY_VERIFY(form_->Utf8Text->isChecked());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->Utf8Text));
    QVERIFY(!form_->Utf8Text->toolTip().isEmpty());
  }

  // The run takes the mode from the check box when it starts; during the run the box
  // is disabled, and afterwards it is enabled again.
  void theCheckBoxChoosesTheModeOfTheRun() {
    // Asks for the mode through the interface that a run uses, so the test covers what the run is
    // told as well as the state of the box.
    plaindoc::RunFrontEnd& front_end = *form_;
    QCOMPARE(front_end.Mode(), plaindoc::TextMode::kEightBit);
    Write("1.htm", Page(40000));
    Browse();
    ClickItem("1.htm");
    ClickCheckBox(form_->Utf8Text);
    QCOMPARE(front_end.Mode(), plaindoc::TextMode::kUtf8);
    bool enabled_during_run = true;
    Watcher watcher([&] {
      if (!form_->Converting()) return false;
      enabled_during_run = form_->Utf8Text->isEnabled();
      // A click on the disabled box must do nothing; that it is still checked after the run shows
      // this.
      ClickCheckBox(form_->Utf8Text);
      return true;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QVERIFY(QFile::exists(At("1.txt")));
    QVERIFY(!enabled_during_run);
    QVERIFY(form_->Utf8Text->isChecked());
    QVERIFY(form_->Utf8Text->isEnabled());
  }

  // The window with the box checked and plaindoc-convert -u give the same bytes, for
  // a file and for standard input.
  void theCheckBoxConvertsLikeTheCommandLine() {
    // Mixes markup, a comment that holds ">", named and numeric character references, wide
    // characters and a combining accent. In a literal, "\x" takes in every hexadecimal digit that
    // follows, so text that starts with 0-9 or a-f must not come straight after such an escape.
    const QByteArray html =
        "<html><head><meta charset=\"utf-8\"><style>p { margin: 0 }</style>"
        "<script>var x = 1 < 2;</script></head><body><h1>Caf\xc3\xa9</h1>"
        "<div>one</div><div>two</div><dl><dt>term</dt><dd>meaning</dd></dl>"
        "<table><tr><th>a</th><th>b</th></tr><tr><td>1</td><td>2</td></tr></table>"
        "<!-- a > b --><p>&mdash; &#8212; &hellip; &#x2019; &raquo; &#150; "
        "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97 e\xcc\x81 " +
        Page(3000) + "</p></body></html>";
    // The same page under two names, so that the window and the command line write separate
    // outputs.
    Write("page.htm", html);
    Write("cli.htm", html);
    Browse();
    ClickItem("page.htm");
    form_->Utf8Text->setChecked(true);
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    const QByteArray window = Read("page.txt");
    // Guards the comparisons below: two empty or two missing outputs would otherwise be equal.
    QVERIFY(window.size() > 3000);

    QProcess convert;
    // The relative name given to the program, and the output beside it, are then found in this
    // test's directory.
    convert.setWorkingDirectory(dir_->path());
    convert.start(PLAINDOC_CONVERT_EXE, {"-u", "cli.htm"});
    QVERIFY(convert.waitForFinished());
    QCOMPARE(convert.exitCode(), 0);
    QCOMPARE(Read("cli.txt"), window);

    convert.start(PLAINDOC_CONVERT_EXE, {"--utf8", "-"});
    convert.write(html);
    // Ends the program's standard input; without this it would go on waiting for more of the
    // document.
    convert.closeWriteChannel();
    QVERIFY(convert.waitForFinished());
    QCOMPARE(convert.readAllStandardOutput(), window);
  }
};

// Supplies main() with the application object that widgets need. The class is defined in a source
// file rather than a header, so its generated .moc must be included after it.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
