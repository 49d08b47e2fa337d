// plaindoc-icon-export: writes the window's icon picture as the PNG and the SVG
// that the desktop's icon theme installs. Runs at build time only.
// Usage: plaindoc-icon-export PICTURE.xpm OUT.png OUT.svg
#include <QFile>
#include <QImage>
#include <cstdio>

#include "packaging/icons/svg_picture.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PICTURE.xpm OUT.png OUT.svg\n", argv[0]);
    return 2;
  }
  const QImage picture(QString::fromLocal8Bit(argv[1]));
  if (picture.isNull()) {
    std::fprintf(stderr, "%s: cannot read the picture %s\n", argv[0], argv[1]);
    return 1;
  }
  if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  QFile svg(QString::fromLocal8Bit(argv[3]));
  if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      svg.write(plaindoc::SvgPicture(picture)) < 0 || !svg.flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}
