#pragma once

#include <QByteArray>
#include <QImage>

namespace plaindoc {

// The picture as SVG text: one square unit per pixel, each horizontal run of one
// opaque colour drawn as one rectangle; transparent pixels are left out. The text
// depends on the pixels alone, so the same picture always gives the same bytes.
QByteArray SvgPicture(const QImage& picture);

}  // namespace plaindoc
