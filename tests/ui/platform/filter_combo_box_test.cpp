#include "ui/platform/filter_combo_box.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "scratch_dir.h"
#include "ui/platform/file_list_box.h"
#include "window_driver.h"

namespace plaindoc {

namespace {

const QString kWebFilter =
    QStringLiteral("Web pages (*.htm*;*.sht*)|*.htm*;*.sht*|All files (*)|*");

// The filter box of the window over a file list of a web page and a text file.
struct Chain {
  testing::ScratchDir scratch;
  QWidget window;
  FilterComboBox* filter = new FilterComboBox;
  FileListBox* files = new FileListBox;

  Chain() {
    scratch.MakeFile("page.htm");
    scratch.MakeFile("notes.txt");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(filter);
    layout->addWidget(files);
    files->SetDirectory(scratch.Path());
    filter->SetFileList(files);
    filter->SetFilter(kWebFilter);
  }
};

}  // namespace

class FilterComboBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void ParsesDescriptionMaskPairs_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("masks");
    QTest::newRow("window's filter")
        << kWebFilter << QStringList{"Web pages (*.htm*;*.sht*)", "All files (*)"}
        << QStringList{"*.htm*;*.sht*", "*"};
    QTest::newRow("empty") << "" << QStringList{} << QStringList{};
    QTest::newRow("description without mask")
        << "Text|*.txt|Lone" << QStringList{"Text", "Lone"} << QStringList{"*.txt", ""};
    QTest::newRow("trailing bar") << "Text|*.txt|" << QStringList{"Text"} << QStringList{"*.txt"};
  }

  void ParsesDescriptionMaskPairs() {
    QFETCH(QString, filter);
    QFETCH(QStringList, descriptions);
    QFETCH(QStringList, masks);
    FilterComboBox box;
    box.SetFilter(filter);
    QStringList shown;
    QStringList held;
    for (int i = 0; i < box.count(); ++i) {
      shown << box.itemText(i);
      held << box.MaskAt(i);
    }
    QCOMPARE(shown, descriptions);
    QCOMPARE(held, masks);
    QCOMPARE(box.currentIndex(), descriptions.isEmpty() ? -1 : 0);
    QCOMPARE(box.MaskAt(box.count()), QString());
  }

  void TheUsersChoiceAppliesItsMaskAtOnce() {
    Chain chain;
    QVERIFY(testing::ShowActive(chain.window));
    QCOMPARE(chain.files->count(), 1);
    QSignalSpy reread(chain.files, &FileListBox::Change);

    chain.filter->setFocus();
    QTest::keyClick(chain.filter, Qt::Key_Down);

    QCOMPARE(chain.filter->currentIndex(), 1);
    QCOMPARE(chain.files->Mask(), QStringLiteral("*"));
    QCOMPARE(chain.files->count(), 2);
    QCOMPARE(reread.count(), 1);
  }

  void SelectingInCodeWaitsForApplyMask() {
    Chain chain;
    chain.filter->setCurrentIndex(1);
    QCOMPARE(chain.files->Mask(), QStringLiteral("*.htm*;*.sht*"));
    chain.filter->ApplyMask();
    QCOMPARE(chain.files->Mask(), QStringLiteral("*"));
    QCOMPARE(chain.files->count(), 2);
  }

  void ApplyMaskWithNothingSelectedTakesTheLastEntry() {
    Chain chain;
    chain.filter->setCurrentIndex(-1);
    chain.filter->ApplyMask();
    QCOMPARE(chain.filter->currentIndex(), 1);
    QCOMPARE(chain.files->Mask(), QStringLiteral("*"));
  }
};

}  // namespace plaindoc

QTEST_MAIN(plaindoc::FilterComboBoxTest)
#include "filter_combo_box_test.moc"
