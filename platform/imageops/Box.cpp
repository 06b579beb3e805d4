#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::Row;

// Column sums over the mask height slide down the image; each output row adds
// mask-width neighbouring column sums. Cost per pixel does not grow with the
// mask's height.
size_t FilterBoxBufferSize(Size roi, Mask mask) {
  const size_t spanBytes = static_cast<size_t>(roi.width + mask.width - 1) * 4;
  return (spanBytes + static_cast<size_t>(roi.width) * 4) * sizeof(uint32_t);
}

// Also built for AVX2, picked at load time.
__attribute__((target_clones("avx2", "default"))) void FilterBox_8u_AC4R(
    const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi, Mask mask,
    uint8_t* buffer) {
  const int w = roi.width, h = roi.height;
  if (w < 1 || h < 1 || mask.width < 1 || mask.height < 1) return;
  const int span = (w + mask.width - 1) * 4;
  const int n = 4 * w;
  uint32_t* col = reinterpret_cast<uint32_t*>(buffer);
  uint32_t* acc = col + span;
  const detail::RoundingDivider divide(static_cast<uint32_t>(mask.width * mask.height));
  const uint8_t* origin = src - 4 * mask.anchorX;
  auto srcRow = [&](int y) { return Row(origin, srcStride, y - mask.anchorY); };

  for (int i = 0; i < span; ++i) col[i] = 0;
  for (int r = 0; r < mask.height - 1; ++r) {
    const uint8_t* s = srcRow(r);
    for (int i = 0; i < span; ++i) col[i] += s[i];
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = srcRow(y + mask.height - 1);
    for (int i = 0; i < span; ++i) col[i] += in[i];
    for (int i = 0; i < n; ++i) acc[i] = col[i];
    for (int j = 1; j < mask.width; ++j) {
      const uint32_t* c = col + 4 * j;
      for (int i = 0; i < n; ++i) acc[i] += c[i];
    }
    uint8_t* d = Row(dst, dstStride, y);
    for (int x = 0; x < w; ++x) {
      d[4 * x + 0] = static_cast<uint8_t>(divide(acc[4 * x + 0]));
      d[4 * x + 1] = static_cast<uint8_t>(divide(acc[4 * x + 1]));
      d[4 * x + 2] = static_cast<uint8_t>(divide(acc[4 * x + 2]));
    }
    const uint8_t* out = srcRow(y);
    for (int i = 0; i < span; ++i) col[i] -= out[i];
  }
}

}  // namespace imgops
