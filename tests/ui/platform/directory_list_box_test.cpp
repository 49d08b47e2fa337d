/*
 * Drives a directory list, joined to a file list, through direct calls, mouse and keyboard, and
 * checks what it shows and where it leads. Each test builds its own Browser, a dialog over a
 * scratch tree, and so starts in "work" with no signals counted. Entering a directory moves three
 * things together, the list, its file list and the current directory of the process, which AllIn
 * compares. Failures take two routes: SetDirectory throws to its caller, while an entry opened by
 * the user ends in a message box.
 */
#include "ui/platform/directory_list_box.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "batch/errors.h"
#include "scratch_dir.h"
#include "ui/platform/file_list_box.h"
#include "window_driver.h"

namespace plaindoc {

namespace {

QStringList Texts(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
  return texts;
}

// The path components of `dir` as the list shows them: "/" and then each name.
QStringList PathEntries(const QString& dir) {
  // "/a/b" gives "/", "a" and "b". Skipping empty parts drops the piece before the first slash, so
  // the root gives "/" alone.
  return QStringList{"/"} + dir.split(u'/', Qt::SkipEmptyParts);
}

// A directory list with its file list in a dialog whose default button counts its
// presses; it starts in "work", which holds three subdirectories and a hidden one.
struct Browser {
  // The order of the members matters: the scratch tree must exist before `work` is derived from
  // it, and the widgets before the spies that watch them. The dialog takes ownership of the three
  // widgets through its layout, so it deletes them, before the tree is removed.
  testing::ScratchDir scratch;
  QString work = scratch.Path("work");
  QDialog dialog;
  DirectoryListBox* dirs = new DirectoryListBox;
  FileListBox* files = new FileListBox;
  QPushButton* start = new QPushButton(QStringLiteral("Start"));
  QSignalSpy entered{dirs, &DirectoryListBox::DirectoryChanged};
  QSignalSpy started{start, &QPushButton::clicked};

  Browser() {
    for (const char* dir : {"work/Alpha", "work/beta", "work/Gamma", "work/.git"}) {
      scratch.MakeDir(dir);
    }
    scratch.MakeFile("work/top.htm");
    scratch.MakeFile("work/Alpha/inner.htm");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(dirs);
    layout->addWidget(files);
    layout->addWidget(start);
    start->setDefault(true);
    // The file list is attached first so that it follows the move into "work".
    dirs->SetFileList(files);
    dirs->SetDirectory(work);
    // Forgets the signal from the setup, so tests count only their own moves.
    entered.clear();
  }

  QListWidgetItem* Entry(const QString& text) const {
    const auto found = dirs->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.last();  // a subdirectory comes after the path
  }
  void DoubleClick(const QString& text) {
    // Found once, before the clicks, because opening the entry refills the list and the same text
    // may then be elsewhere or gone. Item views receive mouse events on their viewport.
    const QPoint at = dirs->visualItemRect(Entry(text)).center();
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(dirs->viewport(), Qt::LeftButton, {}, at);
  }
  // The directory of the list, of its file list and of the process are the same.
  bool AllIn(const QString& dir) const {
    return dirs->Directory() == dir && files->Directory() == dir && QDir::currentPath() == dir;
  }
};

}  // namespace

class DirectoryListBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsThePathThenTheSubdirectories() {
    Browser browser;
    // The order ignores case, as "beta" would otherwise come after "Gamma", and the hidden ".git"
    // is absent.
    QCOMPARE(Texts(*browser.dirs),
             PathEntries(browser.work) + QStringList({"Alpha", "beta", "Gamma"}));
    // The highlight rests on the open directory itself, the last entry of the path.
    QCOMPARE(browser.dirs->currentItem()->text(), QStringLiteral("work"));
    QVERIFY(browser.AllIn(browser.work));
    QCOMPARE(Texts(*browser.files), QStringList{"top.htm"});
  }

  void EntersPathsLikeTheSystem_data() {
    // "@" stands for the scratch directory; the list starts in "@/work".
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("entered");
    QTest::newRow("absolute") << "@/work/beta"
                              << "@/work/beta";
    // Resolved against the current directory of the process, which the Browser has set to "work".
    QTest::newRow("relative") << "Alpha"
                              << "@/work/Alpha";
    // Entering the directory that is already open still counts as a move and sends one signal.
    QTest::newRow("current") << "."
                             << "@/work";
    QTest::newRow("parent") << ".."
                            << "@";
    QTest::newRow("through the parent") << "../work/Gamma"
                                        << "@/work/Gamma";
    QTest::newRow("trailing slash") << "@/work/Gamma/"
                                    << "@/work/Gamma";
    QTest::newRow("root") << "/"
                          << "/";
  }

  void EntersPathsLikeTheSystem() {
    QFETCH(QString, path);
    QFETCH(QString, entered);
    Browser browser;
    path.replace(u'@', browser.scratch.Path());
    const QString expected = entered.replace(u'@', browser.scratch.Path());

    browser.dirs->SetDirectory(path);

    QVERIFY(browser.AllIn(expected));
    QCOMPARE(browser.entered.count(), 1);
    // The signal carries the resolved path, without dots or a trailing slash, not the text passed
    // in.
    QCOMPARE(browser.entered.at(0).at(0).toString(), expected);
    // Only the path part is compared, since the subdirectories that follow differ by row and, for
    // "/", by machine.
    QCOMPARE(Texts(*browser.dirs).mid(0, PathEntries(expected).size()), PathEntries(expected));
  }

  void OpensAnEntryByDoubleClickOrEnterOnly() {
    Browser browser;
    QVERIFY(testing::ShowActive(browser.dialog));

    browser.DoubleClick("Alpha");
    QVERIFY(browser.AllIn(browser.work + "/Alpha"));
    QCOMPARE(Texts(*browser.files), QStringList{"inner.htm"});
    // The whole series of mouse events opens the directory just once.
    QCOMPARE(browser.entered.count(), 1);

    // A click on the parent's entry only highlights it; Enter opens it.
    const QPoint parent = browser.dirs->visualItemRect(browser.Entry("work")).center();
    QTest::mouseClick(browser.dirs->viewport(), Qt::LeftButton, {}, parent);
    QCOMPARE(browser.dirs->currentItem()->text(), QStringLiteral("work"));
    QVERIFY(browser.AllIn(browser.work + "/Alpha"));
    QTest::keyClick(browser.dirs, Qt::Key_Return);
    QVERIFY(browser.AllIn(browser.work));

    // Keys move the highlight; Enter opens and never presses the default button.
    QTest::keyClick(browser.dirs, Qt::Key_End);
    // End has moved the highlight to the last row, "Gamma". The keypad's Enter is a different key
    // from Return, used above, and must work as well.
    QTest::keyClick(browser.dirs, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(browser.AllIn(browser.work + "/Gamma"));
    // One signal each for Alpha, the return to "work" and Gamma; the single click added none.
    QCOMPARE(browser.entered.count(), 3);
    QCOMPARE(browser.started.count(), 0);
  }

  void AMissingDirectoryThrowsAndChangesNothing() {
    Browser browser;
    const QStringList shown = Texts(*browser.dirs);
    try {
      // The path is checked before anything changes, so the list, both directories and the signal
      // count stay as they were.
      browser.dirs->SetDirectory(browser.work + "/missing");
      QFAIL("no error");
    } catch (const IoError& e) {
      QCOMPARE(e.code(), 2);
      QCOMPARE(e.what(), "File not found");
    }
    QVERIFY(browser.AllIn(browser.work));
    QCOMPARE(Texts(*browser.dirs), shown);
    QCOMPARE(browser.entered.count(), 0);
  }

  void AnEntryThatCannotBeOpenedIsReported() {
    Browser browser;
    QVERIFY(testing::ShowActive(browser.dialog));
    // Removed after the list was filled, so the entry can still be clicked although its directory
    // is gone.
    QVERIFY(QDir(browser.work).rmdir("beta"));
    QString report;
    // Set up before the double click, which does not return until the box is closed.
    testing::NextModal closer([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      report = box->objectName() + ": " + box->text();
      box->accept();
    });

    browser.DoubleClick("beta");

    // The same error that SetDirectory throws is caught on this route and shown as text, here
    // without a path in front.
    QCOMPARE(report, QStringLiteral("ErrorReport: File not found."));
    QVERIFY(browser.AllIn(browser.work));
    QCOMPARE(browser.entered.count(), 0);
  }
};

}  // namespace plaindoc

QTEST_MAIN(plaindoc::DirectoryListBoxTest)
#include "directory_list_box_test.moc"
