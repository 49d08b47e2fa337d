#pragma once

#include <QFont>

namespace plaindoc {

// The window's font as designed: 8 points at 96 pixels per inch, that is 11 pixels.
// Where the face is missing Qt falls back to the system's sans serif.
inline QFont DesignFont() {
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace plaindoc
