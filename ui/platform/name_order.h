#pragma once

#include <QStringList>
#include <algorithm>

// The order in which the browsing lists show names: letter case ignored, with the
// exact text only breaking ties so that the order never depends on the directory.

namespace plaindoc {

inline bool NameLess(const QString& a, const QString& b) {
  // Most names are ASCII, where ignoring case is lowering A to Z: the same order as
  // the full comparison below, at a fraction of its cost.
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    const char16_t x = a[i].unicode();
    const char16_t y = b[i].unicode();
    if (x >= 0x80 || y >= 0x80) {
      const int folded = QString::compare(a, b, Qt::CaseInsensitive);
      return folded != 0 ? folded < 0 : a < b;
    }
    const char16_t fx = x >= 'A' && x <= 'Z' ? x + 32 : x;
    const char16_t fy = y >= 'A' && y <= 'Z' ? y + 32 : y;
    if (fx != fy) return fx < fy;
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

inline void SortNames(QStringList& names) {
  std::sort(names.begin(), names.end(), NameLess);
}

}  // namespace plaindoc
