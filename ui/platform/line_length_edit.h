#pragma once

#include <QAbstractSpinBox>

// The output line length: free text with up/down arrows whose value is read by the
// line-length rule, so it is always within 32..250. It never rewrites what the user
// types, except for a number outside 32..250 when the focus leaves.

namespace plaindoc {

class LineLengthEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  // Shows 79.
  explicit LineLengthEdit(QWidget* parent = nullptr);

  // The text read as a line length: 32..250, and 32 for a text that is no number.
  int Value() const { return value_; }
  // Writes `value` brought into 32..250.
  void SetValue(int value);

  // The edit that holds the text, for callers that select or replace it directly.
  using QAbstractSpinBox::lineEdit;

  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The text read once at each change: a conversion asks for it before every line.
  int value_;
};

}  // namespace plaindoc
