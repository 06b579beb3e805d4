// Pictures read as they are shown (orientation tag), scaled while they are
// read, with their alpha; and read once for thumbnails.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>

#include "PictureLoad.h"
#include "TestSupport.h"

namespace {

using testsupport::Fixture;

QString FixturePath(const char* name) { return QString::fromStdString(Fixture(name)); }

// The plain colour at the middle of each quarter of an image, as
// testsupport::QuadrantColours names them.
std::string Quadrants(const QImage& image) {
  const QImage bgra = image.convertToFormat(QImage::Format_ARGB32);
  return testsupport::QuadrantColours(bgra.constBits(), static_cast<int>(bgra.bytesPerLine()), 0, 0, bgra.width(),
                                      bgra.height());
}

TEST(PictureLoad, PicturesAreReadAsShownAtTheSizeAskedFor) {
  struct Case {
    const char* fixture;
    QSize box;         // empty: whole
    QSize full, read;  // shown
    const char* quadrants;
  };
  const Case cases[] = {
      {"quad.jpg", {}, {320, 180}, {320, 180}, "RGBW"},
      {"exif6.jpg", {}, {180, 320}, {180, 320}, "BRWG"},  // tag 6: turned clockwise
      {"exif6.jpg", {100, 100}, {180, 320}, {56, 100}, "BRWG"},
      {"photo48.jpg", {400, 300}, {8000, 6000}, {400, 300}, "RGBW"},
      {"quad.png", {202, 128}, {404, 256}, {202, 128}, "RGBW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(pictureload::shownSize(FixturePath(c.fixture)), c.full);
    QSize full;
    const QImage image = pictureload::load(
        FixturePath(c.fixture), [&](QSize shown) { return pictureload::fittedSize(shown, c.box); }, &full);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(image.size(), c.read);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(Quadrants(image), c.quadrants);
  }
}

TEST(PictureLoad, HalfTransparentPartsKeepTheirAlpha) {
  const QImage image = pictureload::loadFitting(FixturePath("alpha-box.png"), {160, 90});
  ASSERT_EQ(image.size(), QSize(160, 90));
  EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);                // around the box
  const QRgb box = image.pixel(50, 30);                    // the red box at 60 %
  EXPECT_NEAR(qAlpha(box), 153, 3);
  EXPECT_NEAR(qRed(box), 255, 3);                          // not darkened by its alpha
  EXPECT_EQ(qAlpha(image.pixel(80, 45)), 255);             // the white one
}

TEST(PictureLoad, CachedThumbnailsAreReadOnceUntilTheFileChanges) {
  testsupport::TempDir dir;
  const QString path = QString::fromStdString(dir.File("p.png"));
  QImage red(800, 600, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(path));
  const QImage first = pictureload::cachedFitting(path, {400, 300});
  ASSERT_EQ(first.size(), QSize(400, 300));
  EXPECT_EQ(pictureload::cachedFitting(path, {400, 300}).cacheKey(), first.cacheKey());
  // Another box is another reading; a changed file is read again.
  EXPECT_EQ(pictureload::cachedFitting(path, {100, 100}).size(), QSize(100, 75));
  QImage blue(600, 600, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  QFile::remove(path);
  ASSERT_TRUE(blue.save(path));
  const QImage changed = pictureload::cachedFitting(path, {400, 300});
  EXPECT_EQ(changed.size(), QSize(300, 300));
  EXPECT_EQ(QColor(changed.pixel(10, 10)), QColor(Qt::blue));
}

TEST(PictureLoad, FittedRectKeepsProportionsCentred) {
  EXPECT_EQ(pictureload::fittedRect(QRectF(0, 0, 400, 300), QSizeF(1920, 1080)), QRectF(0, 37.5, 400, 225));
  EXPECT_EQ(pictureload::fittedRect(QRectF(10, 0, 160, 90), QSizeF(180, 320)),
            QRectF(10 + (160 - 90 * 180.0 / 320) / 2, 0, 90 * 180.0 / 320, 90));
  EXPECT_EQ(pictureload::fittedRect(QRectF(0, 0, 40, 30), QSizeF()), QRectF(0, 0, 40, 30));
}

}  // namespace
