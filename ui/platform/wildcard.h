#pragma once

#include <QString>
#include <QStringView>

#include "batch/wildcard.h"

// The file list's name filter on Qt's strings: the same matching as the
// command-line front end's, on the same UTF-16 text, without a copy.

namespace plaindoc {

inline std::u16string_view Utf16(const QString& text) {
  const QStringView view(text);
  return {view.utf16(), static_cast<std::size_t>(view.size())};
}

// Whether `name` matches, as a whole, any of the ";"-separated patterns of `mask`.
inline bool MatchesMask(const QString& name, const QString& mask) {
  return MatchesMask(Utf16(name), Utf16(mask));
}

}  // namespace plaindoc
