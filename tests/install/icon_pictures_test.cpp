// The installed theme icons show the window's own picture: the PNG pixel for
// pixel, and the SVG as rsvg-convert (the desktop's SVG renderer) draws it at the
// picture's size and at three times that size.
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kIcons = QStringLiteral(PLAINDOC_INSTALL_ROOT "/usr/share/icons/hicolor");

// The first pixel where two pictures differ, or an empty text. Fully transparent
// pixels are equal whatever colour they carry.
QString FirstDifference(const QImage& expected_image, const QImage& actual_image) {
  const QImage expected = expected_image.convertToFormat(QImage::Format_ARGB32);
  const QImage actual = actual_image.convertToFormat(QImage::Format_ARGB32);
  if (expected.size() != actual.size()) {
    return QStringLiteral("size %1x%2, expected %3x%4")
        .arg(actual.width())
        .arg(actual.height())
        .arg(expected.width())
        .arg(expected.height());
  }
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QRgb e = expected.pixel(x, y);
      const QRgb a = actual.pixel(x, y);
      if (e == a || (qAlpha(e) == 0 && qAlpha(a) == 0)) continue;
      return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
          .arg(x)
          .arg(y)
          .arg(a, 8, 16, QChar('0'))
          .arg(e, 8, 16, QChar('0'));
    }
  }
  return {};
}

}  // namespace

class IconPicturesTest : public QObject {
  Q_OBJECT

 private:
  QImage picture_;

 private slots:
  void initTestCase() {
    QVERIFY(picture_.load(QStringLiteral(PLAINDOC_WINDOW_PICTURE)));
    QCOMPARE(picture_.size(), QSize(32, 32));
  }

  void pngIsTheWindowPicture() {
    QImage png;
    QVERIFY(png.load(kIcons + "/32x32/apps/plaindoc.png", "PNG"));
    const QString difference = FirstDifference(picture_, png);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  void svgDrawsTheWindowPicture_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("at 32 x 32") << 1;
    QTest::newRow("at 96 x 96") << 3;
  }

  void svgDrawsTheWindowPicture() {
    QFETCH(int, scale);
    const QString renderer = QStandardPaths::findExecutable("rsvg-convert");
    QVERIFY2(!renderer.isEmpty(), "rsvg-convert is not installed (tools/deps installs it)");
    const QString side = QString::number(32 * scale);
    QProcess render;
    render.start(renderer, {"--width", side, "--height", side, "--format", "png",
                            kIcons + "/scalable/apps/plaindoc.svg"});
    QVERIFY(render.waitForFinished());
    QVERIFY2(render.exitStatus() == QProcess::NormalExit && render.exitCode() == 0,
             render.readAllStandardError().constData());
    const QImage drawn = QImage::fromData(render.readAllStandardOutput(), "PNG");
    QVERIFY(!drawn.isNull());
    const QImage expected = picture_.scaled(picture_.size() * scale);  // nearest pixel
    const QString difference = FirstDifference(expected, drawn);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }
};

QTEST_GUILESS_MAIN(IconPicturesTest)
#include "icon_pictures_test.moc"
