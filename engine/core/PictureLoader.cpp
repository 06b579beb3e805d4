#include "PictureLoader.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdlib>
#include <cstring>

#include "XDebug.h"

int LoadPictureBitmap(unsigned char** pixels, int* width, int* height, const char* path) {
  if (pixels == nullptr || width == nullptr || height == nullptr || path == nullptr) return -1;
  QImageReader reader(QString::fromUtf8(path));
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) {
    WriteLog1(3, "Faild to load picture %s \n", path);
    return -1;
  }
  // Blue, green, red, alpha in memory on little-endian, straight alpha.
  image = image.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  if (w <= 0 || h <= 0) return -1;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  auto* out = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(h), rowBytes));
  if (out == nullptr) {
    WriteLog1(3, "Faild to make a %dx%d picture buffer\n", w, h);
    return -1;
  }
  for (int y = 0; y < h; ++y) std::memcpy(out + y * rowBytes, image.constScanLine(y), rowBytes);
  *pixels = out;
  *width = w;
  *height = h;
  return 0;
}
