#include "ui/caption_hints.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocumentFragment>
#include <QVariant>

namespace plaindoc {

namespace {

// Where a control keeps its own hint, apart from the tooltip built from it.
constexpr char kHintProperty[] = "plaindocHint";

QString ShownCaption(const QString& text, bool rich) {
  if (rich) return QTextDocumentFragment::fromHtml(text).toPlainText();
  return QString(text)
      .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
      .remove(u'&')
      .replace(u'\x01', u'&');
}

// The caption shown, and whether it does not fit, for the controls that have one.
struct Caption {
  QString text;
  bool clipped = false;
};

Caption LabelCaption(const QLabel& label) {
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
  // A line a little taller than its label loses only blank space above and below.
  const bool clipped = label.wordWrap() ? label.heightForWidth(label.width()) > label.height() ||
                                              label.minimumSizeHint().width() > label.width()
                                        : label.sizeHint().width() > label.width();
  return {ShownCaption(label.text(), rich), clipped};
}

Caption ButtonCaption(const QAbstractButton& button) {
  const QString text = ShownCaption(button.text(), false);
  if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
    // A push button draws its caption inside its frame's contents, centred and cut.
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = push->text();
    const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    const QSize needed = push->fontMetrics().size(Qt::TextShowMnemonic, push->text());
    return {text, needed.width() > room.width()};
  }
  return {text, button.sizeHint().width() > button.width()};
}

}  // namespace

void SetHint(QWidget* control, const QString& hint) {
  control->setProperty(kHintProperty, hint);
  Caption caption;
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    caption = LabelCaption(*label);
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
    caption = ButtonCaption(*button);
  }
  if (!caption.clipped || caption.text.isEmpty()) {
    control->setToolTip(hint);
  } else {
    control->setToolTip(hint.isEmpty() ? caption.text : caption.text + u'\n' + hint);
  }
}

void RefreshHints(QWidget* window) {
  for (QWidget* control : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
    const QVariant hint = control->property(kHintProperty);
    SetHint(control, hint.isValid() ? hint.toString() : control->toolTip());
  }
}

}  // namespace plaindoc
