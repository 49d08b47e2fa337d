#include "ui/platform/line_length_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <string>

#include "batch/line_length.h"

namespace plaindoc {

namespace {

// The text as the bytes the reading rule takes; a character beyond Latin-1 becomes
// "?", which no number contains.
std::string Bytes(const QString& text) {
  return text.toLatin1().toStdString();
}

}  // namespace

LineLengthEdit::LineLengthEdit(QWidget* parent)
    : QAbstractSpinBox(parent), value_(kDefaultLineLength) {
  connect(lineEdit(), &QLineEdit::textChanged, this,
          [this](const QString& text) { value_ = ReadLineLength(Bytes(text)); });
  SetValue(kDefaultLineLength);
}

void LineLengthEdit::SetValue(int value) {
  lineEdit()->setText(QString::number(std::clamp(value, kMinLineLength, kMaxLineLength)));
}

QValidator::State LineLengthEdit::validate(QString&, int&) const {
  return QValidator::Acceptable;
}

void LineLengthEdit::fixup(QString&) const {}

void LineLengthEdit::stepBy(int steps) {
  SetValue(Value() + steps);
  selectAll();
}

// Both arrows stay usable at the bounds: pressing one there writes the bound, which
// also tidies a text such as "999".
QAbstractSpinBox::StepEnabled LineLengthEdit::stepEnabled() const {
  return isReadOnly() ? StepNone : StepUpEnabled | StepDownEnabled;
}

void LineLengthEdit::keyPressEvent(QKeyEvent* event) {
  // Pages step by 1 like the arrows; the base class would step by 10.
  if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
    if (!isReadOnly()) stepBy(event->key() == Qt::Key_PageUp ? 1 : -1);
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void LineLengthEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason) return;  // e.g. its own context menu
  const auto number = ParseInteger(Bytes(text()));
  if (number && (*number < kMinLineLength || *number > kMaxLineLength)) SetValue(*number);
}

}  // namespace plaindoc
