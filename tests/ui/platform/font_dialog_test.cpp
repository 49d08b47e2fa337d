#include "ui/platform/font_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "window_driver.h"

namespace plaindoc {

namespace {

// The window's design font: a face this system lacks, sized in pixels.
QFont DesignFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

// The parts of the shown dialog that a user works with.
struct Shown {
  explicit Shown(QWidget* modal)
      : dialog(qobject_cast<QDialog*>(modal)),
        fonts(modal->findChild<QFontDialog*>()),
        colour(modal->findChild<QComboBox*>(QStringLiteral("Colour"))),
        buttons(modal->findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))) {}

  void Choose(const QFont& font, const QString& colour_name) {
    fonts->setCurrentFont(font);
    colour->setCurrentIndex(colour->findText(colour_name));
  }
  void Press(QDialogButtonBox::StandardButton button) {
    QTest::mouseClick(buttons->button(button), Qt::LeftButton);
  }

  QDialog* dialog;
  QFontDialog* fonts;
  QComboBox* colour;
  QDialogButtonBox* buttons;
};

}  // namespace

class FontDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void ClosingWithoutAChoiceKeepsFontAndColour_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("ok");
    QTest::newRow("cancel after changes, basic colour") << QColor(Qt::red) << false;
    QTest::newRow("cancel after changes, other colour") << QColor(0x123456) << false;
    QTest::newRow("ok without changes, basic colour") << QColor(Qt::red) << true;
    QTest::newRow("ok without changes, other colour") << QColor(0x123456) << true;
  }

  void ClosingWithoutAChoiceKeepsFontAndColour() {
    QFETCH(QColor, colour);
    QFETCH(bool, ok);
    FontDialog dialog(nullptr);
    dialog.SetFont(DesignFont());
    dialog.SetColour(colour);
    QString colour_shown;
    testing::NextModal closer([&](QWidget* modal) {
      Shown shown(modal);
      colour_shown = shown.colour->currentData().value<QColor>().name();
      if (ok) {
        shown.Press(QDialogButtonBox::Ok);
      } else {
        shown.Choose(QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Bold), "Lime");
        shown.Press(QDialogButtonBox::Cancel);
      }
    });

    QCOMPARE(dialog.Execute(), ok);

    QCOMPARE(colour_shown, colour.name());
    QCOMPARE(dialog.Font(), DesignFont());
    QCOMPARE(dialog.Colour(), colour);
  }

  void OkTakesTheChosenFontAndColour() {
    FontDialog dialog(nullptr);
    dialog.SetFont(DesignFont());
    dialog.SetColour(QColor(0x123456));
    testing::NextModal closer([&](QWidget* modal) {
      Shown shown(modal);
      QFont chosen(QStringLiteral("DejaVu Serif"), 10, QFont::Bold);
      chosen.setUnderline(true);
      shown.Choose(chosen, "Navy");
      shown.Press(QDialogButtonBox::Ok);
    });

    QVERIFY(dialog.Execute());

    QCOMPARE(dialog.Font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(dialog.Font().pointSize(), 10);
    QVERIFY(dialog.Font().bold());
    QVERIFY(dialog.Font().underline());
    QCOMPARE(dialog.Colour(), QColor(0x000080));
  }

  void EscapeInsideTheFontChoiceCancelsTheWholeDialog() {
    FontDialog dialog(nullptr);
    bool stayed_open = false;
    {
      testing::NextModal closer([&](QWidget* modal) {
        Shown shown(modal);
        // The list of faces, where the focus usually is; it lets Esc pass to its parents.
        QTest::keyClick(shown.fonts->findChild<QListView*>(), Qt::Key_Escape);
        stayed_open = shown.dialog->isVisible();
        if (stayed_open) shown.dialog->reject();
      });
      QVERIFY(!dialog.Execute());
    }
    QVERIFY(!stayed_open);

    bool fonts_shown = false;
    testing::NextModal closer([&](QWidget* modal) {
      Shown shown(modal);
      fonts_shown = shown.fonts->isVisible();
      shown.Press(QDialogButtonBox::Ok);
    });
    QVERIFY(dialog.Execute());
    QVERIFY(fonts_shown);
  }
};

}  // namespace plaindoc

QTEST_MAIN(plaindoc::FontDialogTest)
#include "font_dialog_test.moc"
