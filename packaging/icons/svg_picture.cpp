/*
 * Turns a picture into SVG text by walking it row by row and writing one rectangle for each run of
 * equal visible pixels.
 */
#include "packaging/icons/svg_picture.h"

#include <QColor>

namespace plaindoc {

QByteArray SvgPicture(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const QByteArray width = QByteArray::number(image.width());
  const QByteArray height = QByteArray::number(image.height());
  QByteArray svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
      "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width();) {
      const QRgb colour = image.pixel(x, y);
      // `end` is one past the run. In a row red, red, red, clear, blue the rectangles are x=0
      // width 3 and x=4 width 1; the clear run is only stepped over.
      int end = x + 1;
      while (end < image.width() && image.pixel(end, y) == colour) ++end;
      // The window icon has no partly transparent pixels: a pixel is shown or not.
      if (qAlpha(colour) != 0) {
        svg += "<rect x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
               "\" width=\"" + QByteArray::number(end - x) + "\" height=\"1\" fill=\"" +
               QColor(colour).name().toLatin1() + "\"/>\n";
      }
      x = end;
    }
  }
  return svg + "</svg>\n";
}

}  // namespace plaindoc
