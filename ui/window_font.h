#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>

#include "settings/settings.h"

namespace plaindoc {

// The window's font as the settings file stores it: a colour number 0x00BBGGRR (a
// set top bit names a system colour), heights in pixels and sizes in points at the
// screen's pixels per inch, pitch 0/1/2 and style bits 1/2/4/8.
struct WindowFont {
  QFont font;
  std::int32_t colour_value = 0;  // kept raw, so a system colour is saved back unchanged
  std::int32_t pitch = 0;         // 1 variable, 2 fixed, 0 the default
};

// The screen's logical pixels per inch.
int PixelsPerInch();

// The settings' font applied over `design` in the settings' order: colour, height,
// face (first 31 characters; empty keeps the face), pitch, size, style.
WindowFont FontFromSettings(const QFont& design, const Settings& settings, int ppi);

// The colour a stored number stands for; system colours resolve through `palette`.
QColor ColourFromValue(std::int32_t value, const QPalette& palette);
std::int32_t ValueFromColour(const QColor& colour);

// The font's height in pixels, whether it was set in pixels or in points.
int FontPixels(const QFont& font, int ppi);

// The style bits of a font.
std::int32_t StyleBits(const QFont& font);

}  // namespace plaindoc
