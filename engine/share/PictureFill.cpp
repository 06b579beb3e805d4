/*
 * Fills a picture with black, leaving it alone when it is null or PictureBytes rejects its size.
 */
#include <cstring>

#include "ShareLayout.h"

namespace share {

void FillBlack(int32_t format, uint8_t* picture, int width, int height) {
  const int64_t bytes = PictureBytes(format, width, height);
  if (picture == nullptr || bytes <= 0) return;
  if (format != kPictureYuv420) {
    std::memset(picture, 0, static_cast<size_t>(bytes));
    return;
  }
  // A 4 × 2 picture takes 12 bytes: 8 of Y, then 4 of U and V together.
  const size_t luma = static_cast<size_t>(width) * height;
  std::memset(picture, 16, luma);
  std::memset(picture + luma, 128, static_cast<size_t>(bytes) - luma);
}

}  // namespace share
