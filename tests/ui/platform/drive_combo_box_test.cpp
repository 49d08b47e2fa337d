#include "ui/platform/drive_combo_box.h"

#include <QAbstractItemView>
#include <QMessageBox>
#include <QStorageInfo>
#include <QTest>
#include <QVBoxLayout>

#include "scratch_dir.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/file_list_box.h"
#include "window_driver.h"

namespace plaindoc {

namespace {

// The drive box at the top of the browsing chain, shown and active, starting in
// the directory "a" of a scratch tree.
struct Chain {
  testing::ScratchDir scratch;
  QWidget window;
  DriveComboBox* drives = new DriveComboBox;
  DirectoryListBox* dirs = new DirectoryListBox;
  FileListBox* files = new FileListBox;

  Chain() {
    scratch.MakeDir("a");
    scratch.MakeDir("b");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(drives);
    layout->addWidget(dirs);
    layout->addWidget(files);
    dirs->SetFileList(files);
    drives->SetDirList(dirs);
    dirs->SetDirectory(scratch.Path("a"));
  }

  // Chooses the volume at `root` the way a user does: in the open list.
  void Choose(const QString& root) {
    drives->showPopup();
    QAbstractItemView* view = drives->view();
    const QModelIndex item = view->model()->index(drives->findText(root), 0);
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
  }
};

// A directory on another volume than `dir`, or nothing.
QString OnAnotherVolume(const QString& dir) {
  for (const char* other : {"/proc", "/sys", "/dev"}) {
    if (QStorageInfo(other).rootPath() != QStorageInfo(dir).rootPath()) return other;
  }
  return {};
}

}  // namespace

class DriveComboBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsTheVolumeOfTheDirectoryList() {
    Chain chain;
    const QString root = QStorageInfo(chain.scratch.Path()).rootPath();
    QCOMPARE(chain.drives->Volume(), root);
    QCOMPARE(chain.drives->RememberedDirectory(root), chain.scratch.Path("a"));
    for (int i = 1; i < chain.drives->count(); ++i) {
      QVERIFY(chain.drives->itemText(i - 1) < chain.drives->itemText(i));
    }
  }

  void ChoosingAVolumeEntersItsLastDirectory() {
    Chain chain;
    QVERIFY(testing::ShowActive(chain.window));
    const QString other = OnAnotherVolume(chain.scratch.Path());
    if (other.isEmpty()) QSKIP("no second volume to choose");
    const QString root = chain.drives->Volume();
    chain.dirs->SetDirectory(chain.scratch.Path("b"));
    chain.dirs->SetDirectory(other);
    QCOMPARE(chain.drives->Volume(), QStorageInfo(other).rootPath());

    chain.Choose(root);

    QCOMPARE(chain.drives->Volume(), root);
    QCOMPARE(chain.dirs->Directory(), chain.scratch.Path("b"));
    QCOMPARE(chain.files->Directory(), chain.scratch.Path("b"));
    QCOMPARE(QDir::currentPath(), chain.scratch.Path("b"));
  }

  void AVolumeWhoseDirectoryIsGoneIsReportedAndStaysShown() {
    Chain chain;
    QVERIFY(testing::ShowActive(chain.window));
    const QString other = OnAnotherVolume(chain.scratch.Path());
    if (other.isEmpty()) QSKIP("no second volume to choose");
    const QString root = chain.drives->Volume();
    chain.dirs->SetDirectory(other);
    QVERIFY(QDir(chain.scratch.Path()).rmdir("a"));
    QString report;
    testing::NextModal closer([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      report = box->text();
      box->accept();
    });

    chain.Choose(root);

    QCOMPARE(report, QStringLiteral("File not found."));
    QCOMPARE(chain.drives->Volume(), root);
    QCOMPARE(chain.dirs->Directory(), other);
    QCOMPARE(chain.files->Directory(), other);
    QCOMPARE(QDir::currentPath(), other);
  }
};

}  // namespace plaindoc

QTEST_MAIN(plaindoc::DriveComboBoxTest)
#include "drive_combo_box_test.moc"
