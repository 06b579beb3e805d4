/*
 * Loads a still picture through pictureload::load, checks the result, and copies its pixels into a
 * calloc'd buffer that the caller then owns. The outputs are written only after the last check has
 * passed, so a failed call leaves them untouched.
 */
#include "PictureLoader.h"

#include <QImage>
#include <QString>
#include <cstdlib>
#include <cstring>

#include "DeliveredSize.h"
#include "PictureLoad.h"
#include "XDebug.h"

int LoadPictureBitmap(unsigned char** pixels, int* width, int* height, const char* path, int* fullWidth,
                      int* fullHeight) {
  if (pixels == nullptr || width == nullptr || height == nullptr || path == nullptr) return -1;
  QSize full;
  const QImage image = pictureload::load(
      QString::fromUtf8(path),
      [](QSize shown) {
        const engine::DeliveredSize d = engine::DeliveredSizeFor(shown.width(), shown.height());
        return QSize(d.width, d.height);
      },
      &full);
  if (image.isNull()) {
    WriteLog1(3, "Faild to load picture %s \n", path);
    return -1;
  }
  const int w = image.width(), h = image.height();
  if (w <= 0 || h <= 0) return -1;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  auto* out = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(h), rowBytes));
  if (out == nullptr) {
    WriteLog1(3, "Faild to make a %dx%d picture buffer\n", w, h);
    return -1;
  }
  // Copied row by row, so the rows lie back to back whatever stride the image has; this relies on
  // four bytes a pixel.
  for (int y = 0; y < h; ++y) std::memcpy(out + y * rowBytes, image.constScanLine(y), rowBytes);
  *pixels = out;
  *width = w;
  *height = h;
  // Without a reported full size, the size of the loaded picture stands in.
  if (fullWidth != nullptr) *fullWidth = full.width() > 0 ? full.width() : w;
  if (fullHeight != nullptr) *fullHeight = full.height() > 0 ? full.height() : h;
  return 0;
}
