// The linear resize against a pixel-by-pixel form of its fixed-point
// arithmetic (11-bit weights, each row's products summed in 32 bits, rounded
// once): shrinking and enlarging, regions, rectangles hanging over the
// frame's edges, widths around the vector widths (SSE2, and AVX2 where the
// processor has it), every weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "ImageOps.h"

namespace {

struct Tap {
  int i0, i1;
  uint32_t w1;
};

Tap ReferenceTap(int d, double factor, int length) {
  double u = std::clamp((d + 0.5) / factor - 0.5, 0.0, static_cast<double>(length - 1));
  const int i0 = static_cast<int>(u);
  const uint32_t w1 = static_cast<uint32_t>(std::lround((u - i0) * 2048));
  return Tap{i0, std::min(i0 + 1, length - 1), std::min<uint32_t>(w1, 2048)};
}

// Region (rx, ry, rw, rh) of a sw-wide source onto rectangle (dx, dy, dw, dh)
// of a fw x fh frame; pixels outside the rectangle or the frame untouched.
void ReferenceResize(const std::vector<uint8_t>& src, int sw, int rx, int ry, int rw, int rh,
                     std::vector<uint8_t>& dst, int fw, int fh, int dx, int dy, int dw, int dh) {
  for (int y = std::max(dy, 0); y < std::min(dy + dh, fh); ++y) {
    const Tap ty = ReferenceTap(y - dy, double(dh) / rh, rh);
    for (int x = std::max(dx, 0); x < std::min(dx + dw, fw); ++x) {
      const Tap tx = ReferenceTap(x - dx, double(dw) / rw, rw);
      auto at = [&](int row, int col, int c) -> uint32_t {
        return src[(size_t(ry + row) * sw + rx + col) * 4 + c];
      };
      for (int c = 0; c < 4; ++c) {
        const uint32_t top = at(ty.i0, tx.i0, c) * (2048 - tx.w1) + at(ty.i0, tx.i1, c) * tx.w1;
        const uint32_t bottom = at(ty.i1, tx.i0, c) * (2048 - tx.w1) + at(ty.i1, tx.i1, c) * tx.w1;
        dst[(size_t(y) * fw + x) * 4 + c] =
            uint8_t((top * (2048 - ty.w1) + bottom * ty.w1 + (1u << 21)) >> 22);
      }
    }
  }
}

TEST(ResizeVector, MatchesThePixelByPixelForm) {
  struct Case {
    int sw, sh;              // source
    int rx, ry, rw, rh;      // region
    int fw, fh;              // destination frame
    int dx, dy, dw, dh;      // rectangle
  } cases[] = {
      {1280, 72, 0, 0, 1280, 72, 406, 26, 0, 0, 406, 26},     // the preview's shrink, a band of rows
      {64, 36, 0, 0, 64, 36, 406, 258, 0, 0, 406, 258},       // enlarging
      {64, 36, 5, 3, 50, 30, 140, 80, 0, 0, 140, 80},         // a cropped region
      {33, 17, 0, 0, 33, 17, 40, 30, -7, -3, 29, 23},         // hanging over the top-left edges
      {33, 17, 1, 1, 31, 15, 40, 30, 20, 15, 31, 19},         // hanging over the bottom-right edges
      {5, 5, 0, 0, 5, 5, 7, 3, 0, 0, 7, 3},                   // widths below one vector
      {1, 1, 0, 0, 1, 1, 9, 5, 0, 0, 9, 5},                   // a single pixel stretched
      {9, 9, 0, 0, 9, 9, 1, 1, 0, 0, 1, 1},                   // down to one pixel
      {2048, 3, 0, 0, 2048, 3, 2049, 4, 0, 0, 2049, 4},       // every horizontal weight
      {17, 5, 0, 0, 17, 5, 13, 5, 0, 0, 13, 5},               // odd widths, rows kept
      {2, 4, 0, 0, 2, 4, 11, 3, 0, 0, 11, 3},                 // the narrowest region of pixel pairs
      {1280, 8, 1, 0, 1277, 8, 406, 3, 0, 0, 406, 3},         // the last pair at the region's right edge
  };
  std::mt19937 gen(21);
  for (const Case& k : cases) {
    std::vector<uint8_t> src(size_t(k.sw) * k.sh * 4);
    for (auto& b : src) b = uint8_t(gen() & 0xFF);
    // Some pixels at the byte range's ends, where a sum would overflow first.
    for (size_t i = 0; i < src.size(); i += 13) src[i] = (i / 13) % 2 ? 255 : 0;
    std::vector<uint8_t> dst(size_t(k.fw) * k.fh * 4, 3), expected = dst;
    std::vector<uint8_t> buffer(imgops::ResizeLinearBufferSize({k.rw, k.rh}, {k.dw, k.dh}));
    ASSERT_TRUE(imgops::ResizeSqrPixelLinear_8u_C4R(src.data(), k.sw * 4, {k.sw, k.sh},
                                                    {k.rx, k.ry, k.rw, k.rh}, dst.data(), k.fw * 4,
                                                    {k.fw, k.fh}, {k.dx, k.dy, k.dw, k.dh}, buffer.data()));
    ReferenceResize(src, k.sw, k.rx, k.ry, k.rw, k.rh, expected, k.fw, k.fh, k.dx, k.dy, k.dw, k.dh);
    ASSERT_EQ(dst, expected) << k.sw << "x" << k.sh << " onto " << k.dw << "x" << k.dh;
  }
}

}  // namespace
