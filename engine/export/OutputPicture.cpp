/*
 * Chooses the size to compose in from the stored size and the display aspect. The result starts as
 * square pixels, and the early returns hand it back that way, with aspect 0, 0.
 */
#include "OutputPicture.h"

#include <cstdint>

namespace cutexport {
namespace {

bool IsStandardDefinition(int width, int height) {
  return (width == 720 || width == 704) && (height == 576 || height == 480);
}

}  // namespace

OutputPicture OutputPictureFor(int width, int height, int aspectNum, int aspectDen) {
  OutputPicture p;
  p.width = p.composeWidth = width;
  p.height = p.composeHeight = height;
  if ((aspectNum <= 0 || aspectDen <= 0) && IsStandardDefinition(width, height)) {
    aspectNum = 16;
    aspectDen = 9;
  }
  if (aspectNum <= 0 || aspectDen <= 0 || width < 1 || height < 1) return p;
  // The displayed width at the stored height, rounded to an even number.
  const int64_t composeWidth = (int64_t{height} * aspectNum + aspectDen) / (2 * int64_t{aspectDen}) * 2;
  if (composeWidth < 2 || composeWidth > int64_t{width} * 8) return p;
  p.composeWidth = static_cast<int>(composeWidth);
  p.aspectNum = aspectNum;
  p.aspectDen = aspectDen;
  return p;
}

}  // namespace cutexport
