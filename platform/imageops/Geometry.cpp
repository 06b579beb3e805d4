#include <climits>
#include <cmath>
#include <cstdint>

#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::KeepAlpha;
using detail::Load32;
using detail::Row;
using detail::Store32;

void Mirror_8u_AC4IR(uint8_t* img, int stride, Size roi, MirrorAxis axis) {
  const int w = roi.width, h = roi.height;
  if (w < 1 || h < 1) return;
  auto swapColours = [](uint8_t* p, uint8_t* q) {
    const uint32_t a = Load32(p), b = Load32(q);
    Store32(p, KeepAlpha(a, b));
    Store32(q, KeepAlpha(b, a));
  };
  if (axis != MirrorAxis::Vertical) {
    for (int y = 0; y < h / 2; ++y) {
      uint8_t* p = Row(img, stride, y);
      uint8_t* q = Row(img, stride, h - 1 - y);
      for (int x = 0; x < w; ++x) swapColours(p + 4 * x, q + 4 * x);
    }
  }
  if (axis != MirrorAxis::Horizontal) {
    for (int y = 0; y < h; ++y) {
      uint8_t* p = Row(img, stride, y);
      for (int x = 0; x < w / 2; ++x) swapColours(p + 4 * x, p + 4 * (w - 1 - x));
    }
  }
}

namespace {

constexpr int64_t kOne = 1 << 16;  // coordinates in 16.16 fixed point

// Bilinear sample of the colour bytes at a fixed-point point inside the
// source's pixel-centre hull, to 16.16 fixed point per channel.
inline void Sample(const uint8_t* src, int srcStride, Size size, int64_t sx, int64_t sy,
                   uint32_t out[3]) {
  const int x0 = static_cast<int>(sx >> 16), y0 = static_cast<int>(sy >> 16);
  const uint32_t fx = static_cast<uint32_t>(sx >> 8) & 255u, fy = static_cast<uint32_t>(sy >> 8) & 255u;
  const int x1 = x0 + (x0 < size.width - 1 ? 1 : 0);
  const int y1 = y0 + (y0 < size.height - 1 ? 1 : 0);
  const uint8_t* r0 = Row(src, srcStride, y0);
  const uint8_t* r1 = Row(src, srcStride, y1);
  const uint8_t *p00 = r0 + 4 * x0, *p01 = r0 + 4 * x1, *p10 = r1 + 4 * x0, *p11 = r1 + 4 * x1;
  for (int c = 0; c < 3; ++c) {
    const uint32_t top = p00[c] * (256u - fx) + p01[c] * fx;
    const uint32_t bottom = p10[c] * (256u - fx) + p11[c] * fx;
    out[c] = top * (256u - fy) + bottom * fy;
  }
}

// Bilinear sample at a fixed-point point with x < width - 1 and y < height - 1
// (all four neighbours exist), as a packed pixel. The four weights sum to 256,
// so two channels fit each 32-bit product without overflow.
[[gnu::always_inline]] inline uint32_t SampleInterior(const uint8_t* src, int srcStride, int32_t sx,
                                                      int32_t sy) {
  // Pixels are read as 32-bit words at a 32-bit pixel index (the stride is a
  // whole number of pixels), which lets the vectoriser gather them.
  using Word = uint32_t __attribute__((may_alias, aligned(1)));
  const Word* words = reinterpret_cast<const Word*>(src);
  const int32_t rowPixels = srcStride / 4;
  const int32_t i = (sy >> 16) * rowPixels + (sx >> 16);
  const uint32_t fx = static_cast<uint32_t>(sx >> 8) & 255u, fy = static_cast<uint32_t>(sy >> 8) & 255u;
  const uint32_t w11 = (fx * fy + 128u) >> 8;
  const uint32_t w01 = fx - w11, w10 = fy - w11;
  const uint32_t w00 = 256u - w01 - w10 - w11;
  const uint32_t p00 = words[i], p01 = words[i + 1];
  const uint32_t p10 = words[i + rowPixels], p11 = words[i + rowPixels + 1];
  constexpr uint32_t kLo = 0x00FF00FFu, kHalf = 0x00800080u;
  const uint32_t rb = (((p00 & kLo) * w00 + (p01 & kLo) * w01 + (p10 & kLo) * w10 + (p11 & kLo) * w11 + kHalf) >> 8) & kLo;
  const uint32_t ag = (((p00 >> 8) & kLo) * w00 + ((p01 >> 8) & kLo) * w01 + ((p10 >> 8) & kLo) * w10 +
                       ((p11 >> 8) & kLo) * w11 + kHalf) & ~kLo;
  return rb | ag;
}

// Writes one destination pixel from a source point. Points up to one pixel
// beyond the pixel-centre hull are smoothed edges: the clamped sample is
// blended with what the destination holds by the point's coverage
// (1 - distance outside, per axis). Returns without writing further out.
inline void WarpPixel(const uint8_t* src, int srcStride, Size size, int64_t sx, int64_t sy,
                      uint8_t* d) {
  const int64_t maxX = static_cast<int64_t>(size.width - 1) * kOne;
  const int64_t maxY = static_cast<int64_t>(size.height - 1) * kOne;
  if (sx <= -kOne || sy <= -kOne || sx >= maxX + kOne || sy >= maxY + kOne) return;
  const int64_t ex = sx < 0 ? -sx : (sx > maxX ? sx - maxX : 0);
  const int64_t ey = sy < 0 ? -sy : (sy > maxY ? sy - maxY : 0);
  uint32_t v[3];
  Sample(src, srcStride, size, std::clamp<int64_t>(sx, 0, maxX), std::clamp<int64_t>(sy, 0, maxY), v);
  if ((ex | ey) == 0) {
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((v[c] + 32768u) >> 16);
    return;
  }
  const uint64_t cover = static_cast<uint64_t>(kOne - ex) * static_cast<uint64_t>(kOne - ey) >> 16;
  for (int c = 0; c < 3; ++c) {
    const uint64_t mixed = (static_cast<uint64_t>(v[c]) * cover +
                            (static_cast<uint64_t>(d[c]) << 16) * (kOne - cover) + (uint64_t{1} << 31)) >> 32;
    d[c] = static_cast<uint8_t>(mixed);
  }
}

// A run of destination pixels whose source points all lie inside (steps in
// 16.16 fixed point); source and destination never overlap. Also built for
// AVX2 (gathers), picked at load time.
__attribute__((target_clones("avx2", "default"))) void InteriorRun(
    const uint8_t* __restrict src, int srcStride, uint8_t* __restrict d, int count, int32_t sx, int32_t sy,
    int32_t stepX, int32_t stepY) {
  using Word = uint32_t __attribute__((may_alias, aligned(1)));
  Word* out = reinterpret_cast<Word*>(d);
  for (int i = 0; i < count; ++i)
    out[i] = KeepAlpha(out[i], SampleInterior(src, srcStride, sx + i * stepX, sy + i * stepY));
}

// How many further steps keep a coordinate inside 0..limit - 1 (fixed point),
// given that it is inside now.
inline int64_t StepsInside(int64_t s, int64_t step, uint64_t limit) {
  if (step > 0) return (static_cast<int64_t>(limit) - 1 - s) / step;
  if (step < 0) return s / -step;
  return INT64_MAX;
}

// Destination (x, y) reads the source at (m0 x + m1 y + m2, m3 x + m4 y + m5).
void WarpAffine(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst, int dstStride,
                Size dstSize, const double m[6]) {
  // Fixed-point coordinates inside the source fit 32 bits up to 32767 pixels.
  if (srcSize.width < 1 || srcSize.height < 1 || srcSize.width > 32767 || srcSize.height > 32767) return;
  const int64_t stepX = std::llround(m[0] * kOne), stepY = std::llround(m[3] * kOne);
  // Points strictly inside the last column and row take the fast path.
  const uint64_t innerX = static_cast<uint64_t>(srcSize.width - 1) * kOne;
  const uint64_t innerY = static_cast<uint64_t>(srcSize.height - 1) * kOne;
  const uint64_t lastX = innerX, lastY = innerY;
  auto whole = [](int64_t step) { return step == 0 || step == kOne || step == -kOne; };
  const bool integral = whole(stepX) && whole(stepY);
  for (int y = 0; y < dstSize.height; ++y) {
    int64_t sx = std::llround((m[1] * y + m[2]) * kOne);
    int64_t sy = std::llround((m[4] * y + m[5]) * kOne);
    uint8_t* d = Row(dst, dstStride, y);
    if (integral && ((sx | sy) & (kOne - 1)) == 0) {
      // Whole-pixel steps from a whole pixel (quarter turns): every point is
      // a source pixel or at least a pixel outside, so this is a copy.
      for (int x = 0; x < dstSize.width; ++x, sx += stepX, sy += stepY) {
        if (static_cast<uint64_t>(sx) <= lastX && static_cast<uint64_t>(sy) <= lastY) {
          uint8_t* out = d + 4 * x;
          const uint8_t* in = Row(src, srcStride, static_cast<int>(sy >> 16)) + 4 * (sx >> 16);
          Store32(out, KeepAlpha(Load32(out), Load32(in)));
        }
      }
      continue;
    }
    for (int x = 0; x < dstSize.width; ++x, sx += stepX, sy += stepY) {
      uint8_t* out = d + 4 * x;
      if (static_cast<uint64_t>(sx) < innerX && static_cast<uint64_t>(sy) < innerY) {
        // Inside points form one run along the row: hand it over whole.
        const int64_t more = std::min<int64_t>({StepsInside(sx, stepX, innerX), StepsInside(sy, stepY, innerY),
                                                dstSize.width - 1 - x});
        InteriorRun(src, srcStride, out, static_cast<int>(more) + 1, static_cast<int32_t>(sx),
                    static_cast<int32_t>(sy), static_cast<int32_t>(stepX), static_cast<int32_t>(stepY));
        x += static_cast<int>(more);
        sx += more * stepX;
        sy += more * stepY;
      } else {
        WarpPixel(src, srcStride, srcSize, sx, sy, out);
      }
    }
  }
}

}  // namespace

void Rotate_8u_AC4R(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst, int dstStride,
                    Size dstSize, double angle, double centreX, double centreY) {
  const double rad = angle * M_PI / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const double m[6] = {c, -s, centreX - c * centreX + s * centreY,
                       s, c,  centreY - s * centreX - c * centreY};
  WarpAffine(src, srcStride, srcSize, dst, dstStride, dstSize, m);
}

void Shear_8u_AC4R(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst, int dstStride,
                   Size dstSize, double shx, double shy, double xShift, double yShift) {
  const double det = 1.0 - shx * shy;
  if (det == 0.0) return;
  const double m[6] = {1.0 / det,  -shx / det, (-xShift + shx * yShift) / det,
                       -shy / det, 1.0 / det,  (shy * xShift - yShift) / det};
  WarpAffine(src, srcStride, srcSize, dst, dstStride, dstSize, m);
}

namespace {

// One pixel of the remap by the plain route: inside the frame (edges
// included) it takes the bilinear sample, clamped at the last column and row.
inline void RemapPixel(const uint8_t* src, int srcStride, Size srcSize, float fx, float fy, uint8_t* out) {
  const float maxX = static_cast<float>(srcSize.width - 1), maxY = static_cast<float>(srcSize.height - 1);
  if (!(fx >= 0.0f && fx <= maxX && fy >= 0.0f && fy <= maxY)) return;
  // Non-negative here, so adding a half and truncating rounds.
  const int64_t ix = static_cast<int64_t>(fx * 65536.0f + 0.5f);
  const int64_t iy = static_cast<int64_t>(fy * 65536.0f + 0.5f);
  uint32_t v[3];
  Sample(src, srcStride, srcSize, std::min<int64_t>(ix, static_cast<int64_t>(srcSize.width - 1) * kOne),
         std::min<int64_t>(iy, static_cast<int64_t>(srcSize.height - 1) * kOne), v);
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((v[c] + 32768u) >> 16);
}

constexpr int kRemapChunk = 512;

// A stretch of one row: points strictly inside the last column and row are
// sampled in a branch-free loop (gathered with AVX2 where present); the others
// are flagged in `edge` for the plain route. Needs a source of at least 2 x 2.
__attribute__((target_clones("avx2", "default"))) void RemapRun(
    const uint8_t* __restrict src, int srcStride, int32_t limitX, int32_t limitY,
    const float* __restrict mx, const float* __restrict my, uint8_t* __restrict d, int count,
    uint8_t* __restrict edge) {
  using Word = uint32_t __attribute__((may_alias, aligned(1)));
  Word* out = reinterpret_cast<Word*>(d);
  for (int i = 0; i < count; ++i) {
    // Clamped first, so the fixed-point conversion stays in range.
    float fx = mx[i], fy = my[i];
    fx = fx < -1.0f ? -1.0f : (fx > 32767.0f ? 32767.0f : fx);
    fy = fy < -1.0f ? -1.0f : (fy > 32767.0f ? 32767.0f : fy);
    const int32_t ix = static_cast<int32_t>(fx * 65536.0f + 0.5f);
    const int32_t iy = static_cast<int32_t>(fy * 65536.0f + 0.5f);
    const bool inner = (fx >= 0.0f) & (fy >= 0.0f) & (ix < limitX) & (iy < limitY);
    const uint32_t v = SampleInterior(src, srcStride, inner ? ix : 0, inner ? iy : 0);
    out[i] = inner ? KeepAlpha(out[i], v) : out[i];
    edge[i] = inner ? 0 : 1;
  }
}

}  // namespace

void Remap_8u_AC4R(const uint8_t* src, int srcStride, Size srcSize, const float* xmap,
                   int xmapStride, const float* ymap, int ymapStride, uint8_t* dst, int dstStride,
                   Size dstSize) {
  if (srcSize.width < 1 || srcSize.height < 1 || srcSize.width > 32767 || srcSize.height > 32767) return;
  const bool fast = srcSize.width >= 2 && srcSize.height >= 2;
  const int32_t limitX = (srcSize.width - 1) * static_cast<int32_t>(kOne);
  const int32_t limitY = (srcSize.height - 1) * static_cast<int32_t>(kOne);
  uint8_t edge[kRemapChunk];
  for (int y = 0; y < dstSize.height; ++y) {
    const float* mx = detail::RowT(xmap, xmapStride, y);
    const float* my = detail::RowT(ymap, ymapStride, y);
    uint8_t* d = Row(dst, dstStride, y);
    if (!fast) {
      for (int x = 0; x < dstSize.width; ++x) RemapPixel(src, srcStride, srcSize, mx[x], my[x], d + 4 * x);
      continue;
    }
    for (int x0 = 0; x0 < dstSize.width; x0 += kRemapChunk) {
      const int count = std::min(kRemapChunk, dstSize.width - x0);
      RemapRun(src, srcStride, limitX, limitY, mx + x0, my + x0, d + 4 * x0, count, edge);
      for (int i = 0; i < count; ++i)
        if (edge[i]) RemapPixel(src, srcStride, srcSize, mx[x0 + i], my[x0 + i], d + 4 * (x0 + i));
    }
  }
}

}  // namespace imgops
