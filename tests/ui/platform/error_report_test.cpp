#include "ui/platform/error_report.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "batch/errors.h"
#include "window_driver.h"

namespace plaindoc {

namespace {

// Closes the next error box with its OK button and keeps what it showed.
struct BoxReader {
  QString name;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  testing::NextModal closer{[this](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    name = box->objectName();
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    box->button(QMessageBox::Ok)->click();
  }};
};

}  // namespace

class ErrorReportTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsTheMessageInACriticalBox() {
    BoxReader box;
    ReportError(nullptr, IoError(2));
    QVERIFY(box.closer.Seen());
    QCOMPARE(box.name, QStringLiteral("ErrorReport"));
    QCOMPARE(box.title, QStringLiteral("Plaindoc v1.2/32-bit"));
    QCOMPARE(box.text, QStringLiteral("File not found."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::Ok);
  }

  void GuardedReportsWhateverLeavesTheHandler_data() {
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("shown");  // empty: no box at all
    QTest::newRow("nothing") << 0 << "";
    QTest::newRow("Plaindoc error") << 1 << "Disk full.";
    QTest::newRow("other std::exception") << 2 << "List index out of bounds.";
    QTest::newRow("not a std::exception") << 3 << "Unknown error.";
  }

  void GuardedReportsWhateverLeavesTheHandler() {
    QFETCH(int, thrown);
    QFETCH(QString, shown);
    BoxReader box;
    bool ran = false;
    Guarded(nullptr, [&] {
      ran = true;
      if (thrown == 1) throw IoError(kDiskFull);
      if (thrown == 2) throw std::out_of_range("List index out of bounds");
      if (thrown == 3) throw 3;
    });
    QVERIFY(ran);
    QCOMPARE(box.closer.Seen(), !shown.isEmpty());
    QCOMPARE(box.text, shown);
  }
};

}  // namespace plaindoc

QTEST_MAIN(plaindoc::ErrorReportTest)
#include "error_report_test.moc"
