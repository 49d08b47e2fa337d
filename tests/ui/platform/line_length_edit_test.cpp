#include "ui/platform/line_length_edit.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "window_driver.h"

namespace plaindoc {

namespace {

// Exposes where the arrow buttons are drawn, so that a test can click them.
class ArrowedEdit : public LineLengthEdit {
 public:
  QPoint ArrowCentre(QStyle::SubControl arrow) const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, this).center();
  }
};

// The edit in a dialog with a default button and one more focusable control, as in
// the window.
struct Window {
  QDialog dialog;
  ArrowedEdit* edit = new ArrowedEdit;
  QLineEdit* other = new QLineEdit;
  QPushButton* start = new QPushButton(QStringLiteral("Start"));

  Window() {
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(start);
    start->setDefault(true);
  }

  // Replaces the text the way a user does: select all, then type.
  void Type(const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
};

}  // namespace

class LineLengthEditTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsAt79() {
    LineLengthEdit edit;
    QCOMPARE(edit.text(), QStringLiteral("79"));
    QCOMPARE(edit.Value(), 79);
  }

  void ValueReadsTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("in range") << "80" << 80;
    QTest::newRow("bounds") << "32" << 32;
    QTest::newRow("above range") << "999" << 250;
    QTest::newRow("just above") << "251" << 250;
    QTest::newRow("below range") << "5" << 32;
    QTest::newRow("negative") << "-1" << 32;
    QTest::newRow("empty") << "" << 32;
    QTest::newRow("plus sign") << "+50" << 50;
    QTest::newRow("hexadecimal") << "$40" << 64;
    QTest::newRow("hexadecimal above range") << "$FF" << 250;
    QTest::newRow("leading spaces") << "  80" << 80;
    QTest::newRow("trailing space") << "80 " << 32;
    QTest::newRow("letters after digits") << "80px" << 32;
    QTest::newRow("C hexadecimal") << "0x50" << 32;
    QTest::newRow("largest 32-bit") << "2147483647" << 250;
    QTest::newRow("beyond 32 bits") << "2147483648" << 32;
    QTest::newRow("not Latin-1") << QString::fromUtf8("8\u20AC") << 32;
  }

  void ValueReadsTheText() {
    QFETCH(QString, text);
    QFETCH(int, value);
    LineLengthEdit edit;
    edit.findChild<QLineEdit*>()->setText(text);
    QCOMPARE(edit.Value(), value);
    QCOMPARE(edit.text(), text);  // reading never rewrites
  }

  void SetValueWritesWithinRange_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("in range") << 100 << "100";
    QTest::newRow("above") << 255 << "250";
    QTest::newRow("below") << 0 << "32";
  }

  void SetValueWritesWithinRange() {
    QFETCH(int, value);
    QFETCH(QString, text);
    LineLengthEdit edit;
    edit.SetValue(value);
    QCOMPARE(edit.text(), text);
  }

  void TypingKeepsAnyTextAndEnterReachesTheDefaultButton_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("999") << "999" << 250;
    QTest::newRow("5") << "5" << 32;
    QTest::newRow("empty") << "" << 32;
    QTest::newRow("+50") << "+50" << 50;
    QTest::newRow("abc") << "abc" << 32;
  }

  void TypingKeepsAnyTextAndEnterReachesTheDefaultButton() {
    QFETCH(QString, typed);
    QFETCH(int, value);
    Window window;
    QVERIFY(testing::ShowActive(window.dialog));
    int value_at_click = -1;
    connect(window.start, &QPushButton::clicked, [&] { value_at_click = window.edit->Value(); });

    window.Type(typed);
    QCOMPARE(window.edit->text(), typed);
    QTest::keyClick(window.edit, Qt::Key_Return);

    QCOMPARE(value_at_click, value);
    QCOMPARE(window.edit->text(), typed);
  }

  void LeavingBringsOnlyNumbersIntoRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("above") << "999"
                           << "250";
    QTest::newRow("below") << "5"
                           << "32";
    QTest::newRow("negative") << "-1"
                              << "32";
    QTest::newRow("hexadecimal above") << "$FF"
                                       << "250";
    QTest::newRow("in range as typed") << "+50"
                                       << "+50";
    QTest::newRow("hexadecimal in range") << "$40"
                                          << "$40";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letters") << "abc"
                             << "abc";
    QTest::newRow("trailing space") << "80 "
                                    << "80 ";
    QTest::newRow("beyond 32 bits") << "2147483648"
                                    << "2147483648";
  }

  void LeavingBringsOnlyNumbersIntoRange() {
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Window window;
    QVERIFY(testing::ShowActive(window.dialog));
    window.Type(typed);
    QTest::keyClick(window.edit, Qt::Key_Tab);
    QVERIFY(window.other->hasFocus());
    QCOMPARE(window.edit->text(), left);
  }

  void ArrowsStepWithinRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("arrow");  // a key, or a button as QStyle::SubControl
    QTest::addColumn<QString>("stepped");
    const int up_button = QStyle::SC_SpinBoxUp;
    const int down_button = QStyle::SC_SpinBoxDown;
    QTest::newRow("up key") << "79" << int(Qt::Key_Up) << "80";
    QTest::newRow("down key") << "79" << int(Qt::Key_Down) << "78";
    QTest::newRow("up key at 250") << "250" << int(Qt::Key_Up) << "250";
    QTest::newRow("down key at 32") << "32" << int(Qt::Key_Down) << "32";
    QTest::newRow("page up by one") << "79" << int(Qt::Key_PageUp) << "80";
    QTest::newRow("page down at 32") << "32" << int(Qt::Key_PageDown) << "32";
    QTest::newRow("down from 999") << "999" << int(Qt::Key_Down) << "249";
    QTest::newRow("up from text") << "abc" << int(Qt::Key_Up) << "33";
    QTest::newRow("up button") << "79" << up_button << "80";
    QTest::newRow("up button at 250") << "250" << up_button << "250";
    QTest::newRow("down button at 32") << "32" << down_button << "32";
    QTest::newRow("down button") << "100" << down_button << "99";
  }

  void ArrowsStepWithinRange() {
    QFETCH(QString, typed);
    QFETCH(int, arrow);
    QFETCH(QString, stepped);
    Window window;
    QVERIFY(testing::ShowActive(window.dialog));
    window.Type(typed);
    if (arrow == QStyle::SC_SpinBoxUp || arrow == QStyle::SC_SpinBoxDown) {
      const QPoint at = window.edit->ArrowCentre(QStyle::SubControl(arrow));
      QTest::mousePress(window.edit, Qt::LeftButton, {}, at);
      QTest::mouseRelease(window.edit, Qt::LeftButton, {}, at);
    } else {
      QTest::keyClick(window.edit, Qt::Key(arrow));
    }
    QCOMPARE(window.edit->text(), stepped);
  }
};

}  // namespace plaindoc

QTEST_MAIN(plaindoc::LineLengthEditTest)
#include "line_length_edit_test.moc"
