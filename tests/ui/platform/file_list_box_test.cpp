#include "ui/platform/file_list_box.h"

#include <sys/stat.h>

#include <QTest>

#include "scratch_dir.h"
#include "window_driver.h"

namespace plaindoc {

namespace {

QStringList Names(const QListWidget& list) {
  QStringList names;
  for (int row = 0; row < list.count(); ++row) names << list.item(row)->text();
  return names;
}

// A list of five files with one log of the signals it emits, in their order.
struct ShownList {
  testing::ScratchDir dir;
  FileListBox list;
  QStringList log;

  ShownList() {
    for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm", "e.htm"}) dir.MakeFile(name);
    list.SetDirectory(dir.Path());
    QObject::connect(&list, &FileListBox::Click, [this] { log << "Click"; });
    QObject::connect(&list, &FileListBox::Change, [this] { log << "Change"; });
    QObject::connect(&list, &FileListBox::DoubleClick, [this] { log << "DoubleClick"; });
  }

  QPoint At(int row) const { return list.visualItemRect(list.item(row)).center(); }
  void Click(int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, At(row));
  }
  // What the user's last action emitted; forgets it.
  QStringList Emitted() { return std::exchange(log, {}); }
};

}  // namespace

class FileListBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void ListsMatchingRegularFilesSorted_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("default mask") << "*.htm*;*.sht*"
                                  << QStringList{"A.HTML", "b.htm", "C.SHTML", "link.htm"};
    QTest::newRow("all files") << "*" << QStringList{"A.HTML", "b.htm",    "C.SHTML",
                                                     "d.txt",  "link.htm", "README"};
    QTest::newRow("one pattern") << "*.txt" << QStringList{"d.txt"};
    QTest::newRow("empty mask") << "" << QStringList{};
  }

  void ListsMatchingRegularFilesSorted() {
    QFETCH(QString, mask);
    QFETCH(QStringList, names);
    testing::ScratchDir dir;
    for (const char* name : {"b.htm", "A.HTML", "C.SHTML", "d.txt", "README", ".hidden.htm"}) {
      QVERIFY(dir.MakeFile(name));
    }
    QVERIFY(dir.MakeDir("sub.htm"));
    QVERIFY(dir.MakeDir(".git"));
    QVERIFY(dir.MakeLink("d.txt", "link.htm"));
    QVERIFY(dir.MakeLink("missing", "broken.htm"));
    QVERIFY(dir.MakeLink("sub.htm", "dirlink.htm"));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.Path("pipe.htm")).constData(), 0600), 0);

    FileListBox list;
    list.SetMask(mask);
    list.SetDirectory(dir.Path());

    QCOMPARE(Names(list), names);
    QCOMPARE(list.Directory(), dir.Path());
    QCOMPARE(QDir::currentPath(), dir.Path());  // the run opens names relative to it
  }

  // Letter case ignored as the name filter ignores it, the exact text breaking
  // ties: the order in which plaindoc-convert walks a folder.
  void ListsNamesInTheFolderWalksOrder() {
    const QStringList order = {
        "_x.htm",    "a.html", "ab",         "ab.htm",      "B.htm",
        "b.htm",     "K.htm",  "k.htm",      "\u212A.htm",  "l.htm",
        "ss.htm",    "Z.htm",  "\u00DF.htm", "\u00E9a.htm", "\u00C9t\u00E9.htm",
        "\uFFFD.htm"};
    testing::ScratchDir dir;
    for (auto name = order.rbegin(); name != order.rend(); ++name) QVERIFY(dir.MakeFile(*name));
    FileListBox list;
    list.SetMask("*");
    list.SetDirectory(dir.Path());
    QCOMPARE(Names(list), order);
  }

  void ADeferralReadsOnceWhenItGoes() {
    testing::ScratchDir first;
    testing::ScratchDir second;
    QVERIFY(first.MakeFile("one.htm"));
    QVERIFY(second.MakeFile("two.htm"));
    QVERIFY(second.MakeFile("two.txt"));
    FileListBox list;
    list.SetDirectory(first.Path());
    int reads = 0;
    QObject::connect(&list, &FileListBox::Change, [&] { ++reads; });
    {
      const FileListBox::Deferral outer(list);
      {
        const FileListBox::Deferral inner(list);
        list.SetDirectory(second.Path());
        list.SetMask("*.txt");
      }
      list.Reload();
      QCOMPARE(reads, 0);
      QCOMPARE(Names(list), QStringList{"one.htm"});
    }
    QCOMPARE(reads, 1);
    QCOMPARE(Names(list), QStringList{"two.txt"});
    QCOMPARE(QDir::currentPath(), second.Path());
  }

  void ReadingAnewClearsSelectionAndEmitsOnlyChange_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("reload") << "reload";
    QTest::newRow("mask") << "mask";
    QTest::newRow("directory") << "directory";
  }

  void ReadingAnewClearsSelectionAndEmitsOnlyChange() {
    QFETCH(QString, how);
    ShownList shown;
    QVERIFY(testing::ShowActive(shown.list));
    shown.Click(1);
    QCOMPARE(shown.list.SelectedNames(), QStringList{"b.htm"});
    shown.Emitted();

    if (how == "reload") shown.list.Reload();
    if (how == "mask") shown.list.SetMask("*.htm");
    if (how == "directory") shown.list.SetDirectory(shown.dir.Path());

    QCOMPARE(shown.Emitted(), QStringList{"Change"});
    QVERIFY(shown.list.SelectedNames().isEmpty());
    QCOMPARE(shown.list.count(), 5);
  }

  void ClicksEmitClickAndChangeWhenTheCurrentItemMoves() {
    ShownList shown;
    QVERIFY(testing::ShowActive(shown.list));

    shown.Click(1);
    QCOMPARE(shown.Emitted(), (QStringList{"Click", "Change"}));
    QCOMPARE(shown.list.SelectedNames(), QStringList{"b.htm"});

    shown.Click(1);  // selection as it was
    QCOMPARE(shown.Emitted(), QStringList{});

    shown.Click(3, Qt::ShiftModifier);
    QCOMPARE(shown.Emitted(), (QStringList{"Click", "Change"}));
    QCOMPARE(shown.list.SelectedNames(), (QStringList{"b.htm", "c.htm", "d.htm"}));

    shown.Click(4, Qt::ControlModifier);
    QCOMPARE(shown.Emitted(), (QStringList{"Click", "Change"}));
    QCOMPARE(shown.list.SelectedNames(), (QStringList{"b.htm", "c.htm", "d.htm", "e.htm"}));

    shown.Click(4, Qt::ControlModifier);  // deselects the current item: it does not move
    QCOMPARE(shown.Emitted(), QStringList{"Click"});
    QCOMPARE(shown.list.SelectedNames(), (QStringList{"b.htm", "c.htm", "d.htm"}));

    shown.Click(2);  // a selected item: the selection changes only when the button is released
    QCOMPARE(shown.Emitted(), (QStringList{"Click", "Change"}));
    QCOMPARE(shown.list.SelectedNames(), QStringList{"c.htm"});
  }

  void KeysEmitClickAndChangeWhenTheCurrentItemMoves() {
    ShownList shown;
    QVERIFY(testing::ShowActive(shown.list));
    shown.Click(1);
    shown.Emitted();

    QTest::keyClick(&shown.list, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(shown.Emitted(), (QStringList{"Click", "Change"}));
    QCOMPARE(shown.list.SelectedNames(), (QStringList{"b.htm", "c.htm"}));

    QTest::keyClick(&shown.list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(shown.Emitted(), QStringList{"Click"});
    QCOMPARE(shown.list.SelectedNames().size(), 5);

    QTest::keyClick(&shown.list, Qt::Key_Home);
    QCOMPARE(shown.Emitted(), (QStringList{"Click", "Change"}));
    QCOMPARE(shown.list.SelectedNames(), QStringList{"a.htm"});

    QTest::keyClick(&shown.list, Qt::Key_Down, Qt::ControlModifier);  // moves, selects nothing
    QCOMPARE(shown.Emitted(), QStringList{});
  }

  void DraggingSelectsARange() {
    ShownList shown;
    QVERIFY(testing::ShowActive(shown.list));
    QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, shown.At(3));
    shown.Emitted();
    QTest::mouseMove(shown.list.viewport(), shown.At(2));
    QTest::mouseMove(shown.list.viewport(), shown.At(1));
    QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.At(1));

    QCOMPARE(shown.list.SelectedNames(), (QStringList{"b.htm", "c.htm", "d.htm"}));
    const QStringList emitted = shown.Emitted();
    QVERIFY(emitted.contains("Click"));
    QCOMPARE(emitted.last(), QStringLiteral("Change"));  // the current item followed the drag
  }

  void DoubleClickSelectsTheItemAloneFirst() {
    ShownList shown;
    QVERIFY(testing::ShowActive(shown.list));
    shown.Click(0);
    shown.Click(3, Qt::ControlModifier);
    shown.Emitted();

    shown.Click(2);  // the first click of the double-click
    QTest::mouseDClick(shown.list.viewport(), Qt::LeftButton, {}, shown.At(2));
    QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.At(2));

    QCOMPARE(shown.Emitted(), (QStringList{"Click", "Change", "DoubleClick"}));
    QCOMPARE(shown.list.SelectedNames(), QStringList{"c.htm"});
  }
};

}  // namespace plaindoc

QTEST_MAIN(plaindoc::FileListBoxTest)
#include "file_list_box_test.moc"
