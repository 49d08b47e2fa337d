// Files and folders handed to the window, as "Open With" passes them on its command
// line and as a file manager drops them: which folder opens, what is selected, and
// what the user is told about the rest.
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "event_watcher.h"
#include "faults/ordinary_user.h"
#include "ui/main_form.h"
#include "ui/open_request.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/filter_combo_box.h"

using plaindoc::OpenRequest;
using plaindoc::ResolveOpenPaths;
using plaindoc::TMainForm;
using plaindoc::testing::Watcher;

namespace {

// Encodes each path the way the file system stores it, because ResolveOpenPaths takes byte
// strings, as a command line supplies them. Texts does the reverse, so results can be compared and
// printed as QStrings.
std::vector<std::string> Bytes(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& item : list) out.push_back(QFile::encodeName(item).toStdString());
  return out;
}

QStringList Texts(const std::vector<std::string>& list) {
  QStringList out;
  for (const std::string& item : list) out << QFile::decodeName(QByteArray::fromStdString(item));
  return out;
}

}  // namespace

// The settings folder lasts for the whole run, while the root folder and the window are made anew
// for each test and each data row. Tests reach the window mainly through Open and Drop, and
// relative paths work because init makes the root the current folder.
class OpenPathsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir config_;
  std::unique_ptr<QTemporaryDir> root_;
  std::unique_ptr<TMainForm> form_;
  // Canonical, so that a temporary folder reached through a link still compares equal to the path
  // with its links resolved.
  QString Root() const { return QDir(root_->path()).canonicalPath(); }
  QString At(const QString& path) const { return Root() + "/" + path; }
  // Replaces a file that already exists, and the file is closed when the function returns. A
  // failed QVERIFY here leaves only this helper, though the test is still marked as failed.
  void Write(const QString& path, const QByteArray& bytes) {
    QFile file(At(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QString Ini() const { return config_.filePath("plaindoc/Plaindoc.ini"); }

  // Opens the paths as the program does with its arguments; the texts of the boxes
  // shown meanwhile are returned, their kind first.
  QStringList Open(const QStringList& paths) {
    QStringList boxes;
    // Must exist before OpenPaths is called, because a modal box blocks that call until it is
    // accepted. Returning false keeps the watcher going, as one call can show two boxes in turn.
    Watcher closer([&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->objectName() + ": " + box->text();
        box->accept();
      }
      return false;
    });
    form_->OpenPaths(ResolveOpenPaths(Bytes(paths)));
    return boxes;
  }

  // A drop of `urls` on the window; whether the window took it.
  bool Drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    // The events are sent straight to the window, so the point only supplies a position inside the
    // file list and does not choose the receiver.
    const QPoint at = form_->Files->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    // A refused enter ends the attempt, as in a real drag, where no drop follows.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    // Lets work queued by the drop run before the caller looks at the window.
    QApplication::processEvents();
    return drop.isAccepted();
  }

 private slots:
  // Runs once, before the first window exists, so that settings go to the temporary folder that
  // Ini() looks in and not to the user's own.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit()); }

  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    for (const char* folder : {"docs", "other", "empty"}) QVERIFY(QDir(Root()).mkdir(folder));
    for (const char* file : {"docs/a.htm", "docs/b.html", "docs/c.htm", "docs/notes.txt",
                             "docs/.hidden.htm", "other/d.htm"}) {
      Write(file, "text of " + QByteArray(file));
    }
    QVERIFY(QFile::link(At("other/d.htm"), At("docs/link.htm")));
    // Relative paths such as "docs/a.htm" are resolved against the current folder.
    QDir::setCurrent(Root());
    form_ = std::make_unique<TMainForm>();
    form_->show();
    form_->activateWindow();
    // Keyboard focus is only reported for an active window, and the test of Enter depends on it.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() {
    // The window goes first, so nothing it saves while closing can survive the removal of the
    // settings file. The current folder then moves out of the root before the root is deleted.
    form_.reset();
    QFile::remove(Ini());
    QDir::setCurrent(QDir::tempPath());
    root_.reset();
  }

  // %r stands for the root folder, in which relative paths are given.
  void resolvesPathsAsGiven_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("left_out");
    QTest::addColumn<QStringList>("missing");
    const QStringList none;
    // The names keep the order of the arguments, b before a, and a relative and an absolute path
    // to one folder count as the same folder.
    QTest::newRow("files of one folder") << QStringList{"docs/b.html", "%r/docs/a.htm"} << "%r/docs"
                                         << QStringList{"b.html", "a.htm"} << none << none;
    QTest::newRow("a folder") << QStringList{"other/"} << "%r/other" << none << none << none;
    // The first existing path picks the folder. c.htm still joins the selection although other
    // paths come before it, and what lies elsewhere is reported as it was typed.
    QTest::newRow("files of several folders")
        << QStringList{"docs/a.htm", "other/d.htm", "empty", "docs/c.htm"} << "%r/docs"
        << QStringList{"a.htm", "c.htm"} << QStringList{"other/d.htm", "empty"} << none;
    // The folder named first is not itself left out when a file inside it follows; the file is
    // simply selected in it.
    QTest::newRow("a folder, then a file in it and one elsewhere")
        << QStringList{"docs", "./docs/a.htm", "other/d.htm"} << "%r/docs" << QStringList{"a.htm"}
        << QStringList{"other/d.htm"} << none;
    QTest::newRow("the same file three ways")
        << QStringList{"docs/a.htm", "./docs/a.htm", "%r/other/../docs/a.htm"} << "%r/docs"
        << QStringList{"a.htm"} << none << none;
    // The link points to other/d.htm, so following it would wrongly give the folder "other" and
    // the name "d.htm".
    QTest::newRow("a link keeps its own name and folder")
        << QStringList{"docs/link.htm"} << "%r/docs" << QStringList{"link.htm"} << none << none;
    // Missing paths do not decide the folder, so the last argument does. A slash after a file name
    // makes the name invalid rather than missing, and an empty argument yields a message with
    // nothing before the colon.
    QTest::newRow("missing paths, then one that exists")
        << QStringList{"docs/none.htm", "nowhere/a.htm", "docs/a.htm/", "", "other/d.htm"}
        << "%r/other" << QStringList{"d.htm"} << none
        << QStringList{"docs/none.htm: File not found", "nowhere/a.htm: File not found",
                       "docs/a.htm/: Invalid filename", ": File not found"};
    QTest::newRow("nothing that exists")
        << QStringList{"none.htm"} << "" << none << none << QStringList{"none.htm: File not found"};
  }
  void resolvesPathsAsGiven() {
    QFETCH(QStringList, paths);
    // The root differs in each row, so %r can only be filled in here. The other columns never
    // contain it and are compared as they are.
    paths.replaceInStrings("%r", Root());
    const OpenRequest request = ResolveOpenPaths(Bytes(paths));
    QFETCH(QString, folder);
    QCOMPARE(QString::fromStdString(request.folder), folder.replace("%r", Root()));
    QTEST(Texts(request.names), "names");
    QTEST(Texts(request.left_out), "left_out");
    QTEST(Texts(request.missing), "missing");
  }

  void listsAreShortenedInMessages() {
    const std::vector<std::string> twelve(12, "x");
    // Ten entries are shown and the rest counted: 12 - 10 gives "and 2 more".
    QCOMPARE(QString::fromStdString(plaindoc::ListOf(twelve)),
             QString("x\nx\nx\nx\nx\nx\nx\nx\nx\nx\nand 2 more"));
  }

  // "Open With" on two files: their folder opens with exactly them selected, ready
  // for Enter, and nothing is saved before the window closes.
  void filesOpenSelectedAndEnterConvertsThem() {
    QCOMPARE(Open({At("docs/a.htm"), At("docs/c.htm")}), QStringList());
    QCOMPARE(form_->Dir->Directory(), At("docs"));
    QCOMPARE(form_->Files->SelectedNames(), (QStringList{"a.htm", "c.htm"}));
    QVERIFY(form_->OpenButton->isEnabled());
    QCOMPARE(QApplication::focusWidget(), form_->Files);
    QVERIFY(!QFile::exists(Ini()));
    // The key goes to whichever widget has the focus, just checked to be the file list. The text
    // files are looked for straight afterwards, so the conversion has to finish within this call.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(QFile::exists(At("docs/a.txt")) && QFile::exists(At("docs/c.txt")));
    // b.html is listed but not selected, so it must stay unconverted.
    QVERIFY(!QFile::exists(At("docs/b.txt")));
    form_->close();
    QFile ini(Ini());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("WorkingDirectory=" + QFile::encodeName(At("docs")) + "\n"));
  }

  void aFileOfAnotherTypeShowsAllFiles() {
    // The text file does not fit the filter at first, so the filter moves to its second entry. The
    // names come back in list order, not in the order given.
    QCOMPARE(Open({At("docs/notes.txt"), At("docs/a.htm")}), QStringList());
    QCOMPARE(form_->FileType->currentIndex(), 1);
    QCOMPARE(form_->Files->SelectedNames(), (QStringList{"a.htm", "notes.txt"}));
  }

  void whatIsLeftOutIsNamed() {
    // d.htm is left out for its folder and .hidden.htm because the list does not show it, although
    // it exists in the opened folder. The missing file is reported first, in a box of its own.
    const QStringList boxes =
        Open({At("docs/a.htm"), At("other/d.htm"), At("docs/.hidden.htm"), At("nothing.htm")});
    QCOMPARE(boxes, (QStringList{
                        "ErrorReport: " + At("nothing.htm") + ": File not found.",
                        "LeftOutBox: Opened " + At("docs") +
                            ". Plaindoc selects listed files of one folder at a time, so these "
                            "were left out:\n" +
                            At("other/d.htm") + "\n" + At("docs/.hidden.htm"),
                    }));
    QCOMPARE(form_->Files->SelectedNames(), QStringList{"a.htm"});
  }

  void aFolderThatCannotBeEnteredIsReported() {
    const auto open_to_all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                             QFile::ExeOther;
    // A temporary folder is open to its owner only, so another user could not even reach "other"
    // without this.
    QVERIFY(QFile::setPermissions(Root(), open_to_all));
    QVERIFY(QFile::setPermissions(At("other"), {}));
    const QString before = form_->Dir->Directory();
    QStringList boxes;
    {
      // The other user applies only inside this block; the permissions are restored afterwards
      // with the original rights.
      const plaindoc::testing::OrdinaryUser user;
      if (!user.Applies()) QSKIP("running as root and cannot check file access as another user");
      boxes = Open({At("other/"), At("docs/a.htm")});
    }
    // Restored before the comparisons, because a failing one returns at once and cleanup still has
    // to delete the folder.
    QVERIFY(QFile::setPermissions(At("other"), open_to_all));
    // The first path still decides the folder even though it cannot be entered. The file in docs
    // is therefore left out rather than opened, and the text lacks the "Opened" sentence.
    QCOMPARE(boxes, (QStringList{
                        "ErrorReport: " + At("other") + ": File access denied.",
                        "LeftOutBox: Plaindoc selects listed files of one folder at a time, so "
                        "these were left out:\n" +
                            At("docs/a.htm"),
                    }));
    QCOMPARE(form_->Dir->Directory(), before);
  }

  void aMissingPathLeavesTheWindowAsItWas() {
    const QString before = form_->Dir->Directory();
    QCOMPARE(Open({"none.htm"}), QStringList{"ErrorReport: none.htm: File not found."});
    QCOMPARE(form_->Dir->Directory(), before);
    QVERIFY(form_->isVisible());
    // With no file selected there is nothing to convert.
    QVERIFY(!form_->OpenButton->isEnabled());
  }

  void droppedFilesAndFoldersOpenAsArguments() {
    QVERIFY(Drop({QUrl::fromLocalFile(At("docs/b.html")), QUrl::fromLocalFile(At("docs/a.htm"))}));
    QCOMPARE(form_->Dir->Directory(), At("docs"));
    QCOMPARE(form_->Files->SelectedNames(), (QStringList{"a.htm", "b.html"}));
    QVERIFY(Drop({QUrl::fromLocalFile(At("other"))}));
    QCOMPARE(form_->Dir->Directory(), At("other"));
    // A dropped folder is entered with nothing selected, and the earlier selection is gone.
    QCOMPARE(form_->Files->SelectedNames(), QStringList());
    // Only local files are taken.
    QVERIFY(!Drop({QUrl("https://plaindoc.example.org/a.htm")}));
    QCOMPARE(form_->Dir->Directory(), At("other"));
  }

  void nothingIsTakenDuringARun() {
    // The text has 21 bytes, so 1905 rounds give 40005, a page long enough for the watcher to act
    // while it is being converted.
    QByteArray page;
    while (page.size() < 40000) page += "words and more words ";
    Write("docs/a.htm", page);
    QCOMPARE(Open({At("docs/a.htm")}), QStringList());
    form_->SetServiceInterval(0);
    // Both start at the value that fails the test, so a drop that was never tried cannot pass for
    // a refused one.
    bool tried = false;
    bool taken = true;
    // Waits until a conversion is under way, tries a single drop and then returns true to stop
    // watching.
    Watcher during([&] {
      if (!form_->Converting()) return false;
      taken = Drop({QUrl::fromLocalFile(At("other"))});
      tried = true;
      return true;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QVERIFY(tried);
    QVERIFY(!taken);
    QCOMPARE(form_->Dir->Directory(), At("docs"));
  }
};

QTEST_MAIN(OpenPathsTest)
#include "open_paths_test.moc"
