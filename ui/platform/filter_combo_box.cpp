/*
 * Turns a "description|mask|..." text into combo box entries, each carrying its mask as item data,
 * and passes the mask of the user's choice to the attached file list, if one is set.
 */
#include "ui/platform/filter_combo_box.h"

#include <QStringList>

#include "ui/platform/file_list_box.h"

namespace plaindoc {

namespace {
constexpr int kMaskRole = Qt::UserRole;
}

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, &FilterComboBox::ApplyMask);
}

void FilterComboBox::SetFilter(const QString& filter) {
  filter_ = filter;
  clear();
  const QStringList parts = filter.split(u'|');
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    // With an odd number of parts, value() yields an empty string past the end, where parts[i + 1]
    // would be out of range.
    const QString mask = parts.value(i + 1);
    // A trailing "|" leaves an empty description behind; it is no entry.
    if (parts[i].isEmpty() && mask.isEmpty()) continue;
    addItem(parts[i], mask);
  }
}

QString FilterComboBox::MaskAt(int index) const {
  return itemData(index, kMaskRole).toString();
}

void FilterComboBox::ApplyMask() {
  if (currentIndex() < 0 && count() > 0) setCurrentIndex(count() - 1);
  if (files_ != nullptr && currentIndex() >= 0) files_->SetMask(MaskAt(currentIndex()));
}

}  // namespace plaindoc
