#pragma once

#include <QString>

class QWidget;

// Tooltips for captions that a large font cuts off: the controls keep their design
// places and sizes, so where a label's or a button's caption does not fit, its
// tooltip shows the whole caption above the control's own hint.

namespace plaindoc {

// Sets the hint of a label or button, headed by its whole caption when that does
// not fit the control in its current font.
void SetHint(QWidget* control, const QString& hint);

// Sets the hints of every label and button of `window` again, after a font change.
void RefreshHints(QWidget* window);

}  // namespace plaindoc
