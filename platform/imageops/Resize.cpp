#include <cmath>
#include <cstring>

#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::Row;

namespace {

constexpr int kWeightBits = 11;
constexpr uint32_t kWeightOne = 1u << kWeightBits;

struct Tap {
  int i0, i1;
  uint32_t w1;  // weight of i1, of kWeightOne
};

// Square-pixel model: destination pixel areas map onto source pixel areas, so
// a destination centre d samples the source at (d + 0.5) / factor - 0.5;
// samples beyond the region's edges repeat the edge pixel.
Tap MakeTap(int d, double factor, int srcLength) {
  double u = (d + 0.5) / factor - 0.5;
  u = std::clamp(u, 0.0, static_cast<double>(srcLength - 1));
  const int i0 = static_cast<int>(u);
  const int i1 = std::min(i0 + 1, srcLength - 1);
  const uint32_t w1 = static_cast<uint32_t>(std::lround((u - i0) * kWeightOne));
  return Tap{i0, i1, std::min(w1, kWeightOne)};
}

}  // namespace

size_t ResizeLinearBufferSize(Size srcRegion, Size dstRect) {
  const size_t dw = static_cast<size_t>(std::max(dstRect.width, 0));
  return dw * sizeof(Tap) + 2 * dw * 4 * sizeof(uint32_t);
}

bool ResizeSqrPixelLinear_8u_C4R(const uint8_t* src, int srcStride, Size srcSize, Rect srcRegion,
                                 uint8_t* dst, int dstStride, Size dstSize, Rect dstRect,
                                 uint8_t* buffer) {
  if (src == nullptr || dst == nullptr || buffer == nullptr) return false;
  if (srcRegion.width < 1 || srcRegion.height < 1 || dstRect.width < 1 || dstRect.height < 1) return false;
  if (srcRegion.x < 0 || srcRegion.y < 0 || srcRegion.x > srcSize.width - srcRegion.width ||
      srcRegion.y > srcSize.height - srcRegion.height)
    return false;
  const double fx = static_cast<double>(dstRect.width) / srcRegion.width;
  const double fy = static_cast<double>(dstRect.height) / srcRegion.height;
  // The part of the rectangle that lies inside the destination.
  const int x0 = std::max(dstRect.x, 0), x1 = std::min<long long>(dstRect.x + static_cast<long long>(dstRect.width), dstSize.width);
  const int y0 = std::max(dstRect.y, 0), y1 = std::min<long long>(dstRect.y + static_cast<long long>(dstRect.height), dstSize.height);
  if (x0 >= x1 || y0 >= y1) return true;

  const uint8_t* region = Row(src, srcStride, srcRegion.y) + 4 * srcRegion.x;
  if (dstRect.width == srcRegion.width && dstRect.height == srcRegion.height) {
    // Same size: every sample falls on a pixel centre, so the result is a copy.
    for (int y = y0; y < y1; ++y)
      std::memcpy(Row(dst, dstStride, y) + 4 * x0, Row(region, srcStride, y - dstRect.y) + 4 * (x0 - dstRect.x),
                  4 * static_cast<size_t>(x1 - x0));
    return true;
  }

  Tap* xt = reinterpret_cast<Tap*>(buffer);
  const int dw = dstRect.width;
  uint32_t* rowA = reinterpret_cast<uint32_t*>(xt + dw);
  uint32_t* rowB = rowA + 4 * static_cast<size_t>(dw);
  for (int x = x0; x < x1; ++x) xt[x - dstRect.x] = MakeTap(x - dstRect.x, fx, srcRegion.width);

  auto horizontal = [&](int sy, uint32_t* out) {
    const uint8_t* s = Row(region, srcStride, sy);
    for (int x = x0; x < x1; ++x) {
      const Tap& t = xt[x - dstRect.x];
      const uint8_t *a = s + 4 * t.i0, *b = s + 4 * t.i1;
      uint32_t* o = out + 4 * (x - x0);
      for (int c = 0; c < 4; ++c) o[c] = a[c] * (kWeightOne - t.w1) + b[c] * t.w1;
    }
  };
  int haveA = -1, haveB = -1;
  for (int y = y0; y < y1; ++y) {
    const Tap t = MakeTap(y - dstRect.y, fy, srcRegion.height);
    if (haveA != t.i0) {
      if (haveB == t.i0) {
        std::swap(rowA, rowB);
        std::swap(haveA, haveB);
      } else {
        horizontal(t.i0, rowA);
        haveA = t.i0;
      }
    }
    if (haveB != t.i1) {
      horizontal(t.i1, rowB);
      haveB = t.i1;
    }
    uint8_t* d = Row(dst, dstStride, y) + 4 * x0;
    const int n = 4 * (x1 - x0);
    constexpr uint32_t kRound = 1u << (2 * kWeightBits - 1);
    for (int i = 0; i < n; ++i)
      d[i] = static_cast<uint8_t>((rowA[i] * (kWeightOne - t.w1) + rowB[i] * t.w1 + kRound) >> (2 * kWeightBits));
  }
  return true;
}

}  // namespace imgops
