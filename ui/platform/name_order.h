#pragma once

#include <QStringList>
#include <algorithm>

// The order in which the browsing lists show names: letter case ignored, with the
// exact text only breaking ties so that the order never depends on the directory.

namespace plaindoc {

inline bool NameLess(const QString& a, const QString& b) {
  const int folded = QString::compare(a, b, Qt::CaseInsensitive);
  return folded != 0 ? folded < 0 : a < b;
}

inline void SortNames(QStringList& names) {
  std::sort(names.begin(), names.end(), NameLess);
}

}  // namespace plaindoc
