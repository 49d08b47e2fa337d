#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <algorithm>

// Names as the file system holds them, read as text for display.

namespace plaindoc {

// `bytes` (a QByteArray, or a std::string of the run's) as the system decodes file
// names. An ASCII name reads the same in every encoding and takes the short way:
// lists and captions decode a name per file.
inline QString DecodedName(QByteArrayView bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0; })) {
    return QString::fromLatin1(bytes);
  }
  return QFile::decodeName(bytes.toByteArray());
}

}  // namespace plaindoc
