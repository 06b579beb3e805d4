#include <cmath>
#include <cstdlib>

#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::Row;
using detail::RowT;

namespace {

void Sobel5x5(const FixedKernel& k, int sign, const uint8_t* src, int srcStride, int16_t* dst,
              int dstStride, Size roi) {
  for (int y = 0; y < roi.height; ++y) {
    int16_t* d = RowT(dst, dstStride, y);
    for (int x = 0; x < roi.width; ++x) {
      int32_t sum = 0;
      for (int r = 0; r < 5; ++r) {
        const uint8_t* s = Row(src, srcStride, y + 2 - r) + x + 2;
        for (int c = 0; c < 5; ++c) sum += k.taps[r * 5 + c] * s[-c];
      }
      d[x] = static_cast<int16_t>(sign * sum);
    }
  }
}

}  // namespace

void FilterSobelHoriz5x5_8u16s_C1R(const uint8_t* src, int srcStride, int16_t* dst, int dstStride,
                                   Size roi) {
  Sobel5x5(FixedFilterKernel(FixedFilter::SobelHoriz5x5), 1, src, srcStride, dst, dstStride, roi);
}

void FilterSobelNegVert5x5_8u16s_C1R(const uint8_t* src, int srcStride, int16_t* dst,
                                     int dstStride, Size roi) {
  Sobel5x5(FixedFilterKernel(FixedFilter::SobelVert5x5), -1, src, srcStride, dst, dstStride, roi);
}

// Layout of the buffer: magnitudes with a one-pixel zero frame, pixel states
// with the same frame, then the stack of the hysteresis walk.
namespace {
size_t Framed(Size roi) { return static_cast<size_t>(roi.width + 2) * (roi.height + 2); }
// The states take whole 4-byte words so that the stack after them is aligned.
size_t StateBytes(Size roi) { return (Framed(roi) + 3) & ~size_t{3}; }
}  // namespace

size_t CannyBufferSize(Size roi) {
  return Framed(roi) * sizeof(int32_t) + StateBytes(roi) +
         static_cast<size_t>(roi.width) * roi.height * sizeof(uint32_t);
}

void Canny_16s8u_C1R(const int16_t* dx, int dxStride, const int16_t* dy, int dyStride,
                     uint8_t* dst, int dstStride, Size roi, float low, float high,
                     uint8_t* buffer) {
  const int w = roi.width, h = roi.height;
  if (w < 1 || h < 1) return;
  const int fw = w + 2;
  const size_t framed = static_cast<size_t>(fw) * (h + 2);
  int32_t* mag = reinterpret_cast<int32_t*>(buffer);
  uint8_t* state = buffer + framed * sizeof(int32_t);
  uint32_t* stack = reinterpret_cast<uint32_t*>(state + StateBytes(roi));
  enum : uint8_t { kNone = 0, kWeak = 1, kEdge = 2 };

  for (size_t i = 0; i < framed; ++i) {
    mag[i] = 0;
    state[i] = kNone;
  }
  for (int y = 0; y < h; ++y) {
    const int16_t* gx = RowT(dx, dxStride, y);
    const int16_t* gy = RowT(dy, dyStride, y);
    int32_t* m = mag + static_cast<size_t>(y + 1) * fw + 1;
    for (int x = 0; x < w; ++x) m[x] = std::abs(int32_t{gx[x]}) + std::abs(int32_t{gy[x]});
  }

  // Non-maximum suppression across the gradient, in four sectors split at
  // 22.5 and 67.5 degrees; the first neighbour must be strictly smaller so a
  // two-pixel plateau keeps one of its pixels.
  constexpr float kTan22 = 0.41421356f, kTan67 = 2.41421356f;
  size_t top = 0;
  for (int y = 0; y < h; ++y) {
    const int16_t* gx = RowT(dx, dxStride, y);
    const int16_t* gy = RowT(dy, dyStride, y);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y + 1) * fw + x + 1;
      const int32_t m = mag[i];
      if (static_cast<float>(m) < low || m == 0) continue;
      const float ax = std::fabs(static_cast<float>(gx[x])), ay = std::fabs(static_cast<float>(gy[x]));
      bool peak;
      if (ay <= ax * kTan22) {
        peak = m > mag[i - 1] && m >= mag[i + 1];
      } else if (ay >= ax * kTan67) {
        peak = m > mag[i - fw] && m >= mag[i + fw];
      } else {
        const int s = (gx[x] < 0) != (gy[x] < 0) ? 1 : -1;  // up-right for opposite signs
        peak = m > mag[i - fw + s] && m > mag[i + fw - s];
      }
      if (!peak) continue;
      if (static_cast<float>(m) > high) {
        state[i] = kEdge;
        stack[top++] = static_cast<uint32_t>(i);
      } else {
        state[i] = kWeak;
      }
    }
  }
  // Hysteresis: weak pixels joined to an edge (8-neighbourhood) become edges.
  const ptrdiff_t around[8] = {-fw - 1, -fw, -fw + 1, -1, 1, fw - 1, fw, fw + 1};
  while (top > 0) {
    const size_t i = stack[--top];
    for (ptrdiff_t o : around) {
      const size_t j = static_cast<size_t>(static_cast<ptrdiff_t>(i) + o);
      if (state[j] == kWeak) {
        state[j] = kEdge;
        stack[top++] = static_cast<uint32_t>(j);
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = state + static_cast<size_t>(y + 1) * fw + 1;
    uint8_t* d = Row(dst, dstStride, y);
    for (int x = 0; x < w; ++x) d[x] = s[x] == kEdge ? 255 : 0;
  }
}

}  // namespace imgops
