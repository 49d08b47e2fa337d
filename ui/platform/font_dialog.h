#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

// The font choice with a colour: Qt's own font dialog (face, size, style, underline,
// strike-out) embedded beside a choice of the 16 basic colours. It only chooses; the
// caller applies the font and colour.

namespace plaindoc {

class FontDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FontDialog(QWidget* parent);

  void SetFont(const QFont& font) { font_ = font; }
  QFont Font() const { return font_; }
  // A colour outside the 16 is offered as an extra entry, so it survives unchanged.
  void SetColour(const QColor& colour) { colour_ = colour; }
  QColor Colour() const { return colour_; }

  // Shows the dialog, modal, on the font and colour set. True after OK, which takes
  // the choice; after Cancel, Font() and Colour() are what they were.
  bool Execute();

 private:
  // Selects the entry of colour_, adding it when it is none of the 16; returns its index.
  int ShowColour();

  QFontDialog* fonts_;
  QComboBox* colours_;
  QFont font_;
  QColor colour_{Qt::black};
};

}  // namespace plaindoc
