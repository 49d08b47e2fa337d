#include "ui/window_font.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace plaindoc {

namespace {

constexpr int kLongestFaceName = 31;
// A stored size beyond any screen is a damaged file, not a wish: rendering it
// would exhaust memory.
constexpr int kLargestPixels = 400;

// A height of either sign stands for its size; the magnitude is taken in 64 bits,
// where even the smallest 32-bit number has one.
void SetPixels(QFont& font, std::int64_t pixels) {
  pixels = pixels < 0 ? -pixels : pixels;
  if (pixels != 0)
    font.setPixelSize(static_cast<int>(std::min<std::int64_t>(pixels, kLargestPixels)));
}

// A stored size in points as pixels, rounded as MulDiv rounds; computed in 64 bits
// so that no stored number overflows.
std::int64_t PointsToPixels(std::int32_t points, int ppi) {
  return std::llround(static_cast<double>(points) * ppi / 72.0);
}

// The system colours a stored number can name, by index; others take the text colour.
QPalette::ColorRole SystemColourRole(int index) {
  switch (index) {
    case 1:  // desktop
    case 5:  // window
      return QPalette::Base;
    case 13:  // highlight
      return QPalette::Highlight;
    case 14:  // highlighted text
      return QPalette::HighlightedText;
    case 15:  // button face
      return QPalette::Button;
    case 16:  // button shadow
      return QPalette::Dark;
    case 17:  // grey text
      return QPalette::PlaceholderText;
    case 18:  // button text
      return QPalette::ButtonText;
    default:  // window text and the rest
      return QPalette::WindowText;
  }
}

}  // namespace

int PixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

QColor ColourFromValue(std::int32_t value, const QPalette& palette) {
  const auto bits = static_cast<std::uint32_t>(value);
  if (bits & 0x80000000u) return palette.color(SystemColourRole(static_cast<int>(bits & 0xFF)));
  return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                static_cast<int>((bits >> 16) & 0xFF));
}

std::int32_t ValueFromColour(const QColor& colour) {
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

int FontPixels(const QFont& font, int ppi) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return static_cast<int>(std::lround(font.pointSizeF() * ppi / 72.0));
}

std::int32_t StyleBits(const QFont& font) {
  return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
         (font.strikeOut() ? 8 : 0);
}

WindowFont FontFromSettings(const QFont& design, const Settings& s, int ppi) {
  WindowFont result{design, s.FontColour, 0};
  QFont& font = result.font;
  SetPixels(font, s.FontHeight);
  const QString face =
      QString::fromLocal8Bit(s.FontName.data(), static_cast<qsizetype>(s.FontName.size()))
          .left(kLongestFaceName);
  if (!face.isEmpty()) font.setFamily(face);
  if (s.FontPitch == 1 || s.FontPitch == 2) {
    result.pitch = s.FontPitch;
    font.setFixedPitch(s.FontPitch == 2);
  }
  // The size comes after the height, so the size decides.
  SetPixels(font, PointsToPixels(s.FontSize, ppi));
  font.setBold((s.FontStyle & 1) != 0);
  font.setItalic((s.FontStyle & 2) != 0);
  font.setUnderline((s.FontStyle & 4) != 0);
  font.setStrikeOut((s.FontStyle & 8) != 0);
  return result;
}

}  // namespace plaindoc
