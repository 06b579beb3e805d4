/*
 * Copies and fills images row by row through strided row pointers. The two border copies share one
 * template that differs only in bytes per pixel, while the colour copy and the fill go pixel by
 * pixel through 32-bit loads and stores.
 */
#include <cstring>

#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::Row;

namespace {

template <int N>
void CopyReplicate(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst, int dstStride,
                   Size dstSize, int top, int left) {
  const int w = srcSize.width, h = srcSize.height;
  if (w < 1 || h < 1) return;
  // What is left of the row after the left border and the source: a 10 pixel row with left 2 and w
  // 5 gets 3 repeats.
  const int right = dstSize.width - left - w;
  for (int y = 0; y < dstSize.height; ++y) {
    // Clamping the row gives the top and bottom borders: with top 2 and h 3, rows 0 to 6 read
    // source rows 0, 0, 0, 1, 2, 2, 2.
    const int sy = std::clamp(y - top, 0, h - 1);
    const uint8_t* s = Row(src, srcStride, sy);
    uint8_t* d = Row(dst, dstStride, y);
    for (int x = 0; x < left; ++x) std::memcpy(d + x * N, s, N);
    std::memcpy(d + left * N, s, static_cast<size_t>(w) * N);
    const uint8_t* last = s + (w - 1) * N;
    for (int x = 0; x < right; ++x) std::memcpy(d + (left + w + x) * N, last, N);
  }
}

}  // namespace

void CopyReplicateBorder_8u_C4R(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst,
                                int dstStride, Size dstSize, int top, int left) {
  CopyReplicate<4>(src, srcStride, srcSize, dst, dstStride, dstSize, top, left);
}

void CopyReplicateBorder_8u_C1R(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst,
                                int dstStride, Size dstSize, int top, int left) {
  CopyReplicate<1>(src, srcStride, srcSize, dst, dstStride, dstSize, top, left);
}

void Copy_8u_AC4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi) {
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* s = Row(src, srcStride, y);
    uint8_t* d = Row(dst, dstStride, y);
    for (int x = 0; x < roi.width; ++x)
      detail::Store32(d + 4 * x, detail::KeepAlpha(detail::Load32(d + 4 * x), detail::Load32(s + 4 * x)));
  }
}

void Set_8u_C4R(uint32_t pixel, uint8_t* dst, int dstStride, Size roi) {
  for (int y = 0; y < roi.height; ++y) {
    uint8_t* d = Row(dst, dstStride, y);
    for (int x = 0; x < roi.width; ++x) detail::Store32(d + 4 * x, pixel);
  }
}

}  // namespace imgops
