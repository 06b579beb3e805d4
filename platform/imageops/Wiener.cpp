#include <cmath>

#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::Row;

namespace {

// Sliding sums of values and squared values over the mask; calls
// row(y, sum, sumSquares) with per-byte sums of every pixel of the output row.
template <class RowFn>
void LocalSums(const uint8_t* src, int srcStride, Size roi, Mask mask, uint8_t* buffer, RowFn row) {
  const int span = (roi.width + mask.width - 1) * 4;
  const int n = 4 * roi.width;
  uint32_t* col = reinterpret_cast<uint32_t*>(buffer);
  uint32_t* col2 = col + span;
  uint32_t* acc = col2 + span;
  uint32_t* acc2 = acc + n;
  const uint8_t* origin = src - 4 * mask.anchorX;
  auto srcRow = [&](int y) { return Row(origin, srcStride, y - mask.anchorY); };
  for (int i = 0; i < span; ++i) col[i] = col2[i] = 0;
  for (int r = 0; r < mask.height - 1; ++r) {
    const uint8_t* s = srcRow(r);
    for (int i = 0; i < span; ++i) {
      col[i] += s[i];
      col2[i] += uint32_t{s[i]} * s[i];
    }
  }
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = srcRow(y + mask.height - 1);
    for (int i = 0; i < span; ++i) {
      col[i] += in[i];
      col2[i] += uint32_t{in[i]} * in[i];
    }
    for (int i = 0; i < n; ++i) {
      acc[i] = col[i];
      acc2[i] = col2[i];
    }
    for (int j = 1; j < mask.width; ++j) {
      for (int i = 0; i < n; ++i) {
        acc[i] += col[i + 4 * j];
        acc2[i] += col2[i + 4 * j];
      }
    }
    row(y, acc, acc2);
    const uint8_t* out = srcRow(y);
    for (int i = 0; i < span; ++i) {
      col[i] -= out[i];
      col2[i] -= uint32_t{out[i]} * out[i];
    }
  }
}

}  // namespace

size_t FilterWienerBufferSize(Size roi, Mask mask) {
  const size_t span = static_cast<size_t>(roi.width + mask.width - 1) * 4;
  const size_t n = static_cast<size_t>(roi.width) * 4;
  return (2 * span + 2 * n) * sizeof(uint32_t);
}

// Also built for AVX2, picked at load time.
__attribute__((target_clones("avx2", "default"))) bool FilterWiener_8u_AC4R(
    const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi, Mask mask,
    const float noise[3], uint8_t* buffer) {
  for (int c = 0; c < 3; ++c)
    if (!(noise[c] >= 0.0f && noise[c] <= 1.0f)) return false;
  const int w = roi.width, h = roi.height;
  if (w < 1 || h < 1 || mask.width < 1 || mask.height < 1) return true;
  const uint32_t cells = static_cast<uint32_t>(mask.width * mask.height);
  const float cells2 = static_cast<float>(cells) * static_cast<float>(cells);
  // The variance numerator cells * sum2 - sum^2 is exact in 32 bits for
  // masks up to 10 x 10 on 8-bit data.
  auto variance = [&](uint32_t s, uint32_t s2) {
    return static_cast<float>(cells * s2 - s * s) / cells2;
  };

  // Noise power in 8-bit units; 0 asks for the mean local variance.
  float nu[3];
  bool estimate = false;
  for (int c = 0; c < 3; ++c) {
    nu[c] = noise[c] * 255.0f * 255.0f;
    estimate = estimate || noise[c] == 0.0f;
  }
  if (estimate) {
    double total[3] = {0, 0, 0};
    LocalSums(src, srcStride, roi, mask, buffer, [&](int, const uint32_t* s, const uint32_t* s2) {
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) total[c] += variance(s[4 * x + c], s2[4 * x + c]);
    });
    for (int c = 0; c < 3; ++c)
      if (noise[c] == 0.0f) nu[c] = static_cast<float>(total[c] / (static_cast<double>(w) * h));
  }

  LocalSums(src, srcStride, roi, mask, buffer, [&](int y, const uint32_t* s, const uint32_t* s2) {
    const uint8_t* in = Row(src, srcStride, y);
    uint8_t* d = Row(dst, dstStride, y);
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        const float mean = static_cast<float>(s[4 * x + c]) / static_cast<float>(cells);
        const float var = variance(s[4 * x + c], s2[4 * x + c]);
        // The result lies between the local mean and the pixel: 0..255.
        const float gain = var > nu[c] ? (var - nu[c]) / var : 0.0f;
        const float v = mean + gain * (static_cast<float>(in[4 * x + c]) - mean);
        const int rounded = static_cast<int>(v + 0.5f);
        d[4 * x + c] = static_cast<uint8_t>(rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded));
      }
    }
  });
  return true;
}

}  // namespace imgops
