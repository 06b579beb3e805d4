/*
 * Converts planar 4:2:0 pictures to opaque BGRA in integer arithmetic, one pixel at a time. The
 * picture's size alone selects the colour matrix, and the three planes are found by offset, as
 * they lie directly after one another.
 */
#include "PlanarPreview.h"

#include <algorithm>

#include "ShareLayout.h"

namespace cutexport {
namespace {

// Video range to full-range RGB, in units of 1/256: luma's scale, then red
// from V, green from U and V, blue from U.
struct Coefficients {
  // ug and vg are stored positive and subtracted when green is computed.
  int luma, vr, ug, vg, ub;
};
constexpr Coefficients kBt601 = {298, 409, 100, 208, 516};
constexpr Coefficients kBt709 = {298, 459, 55, 136, 541};

uint8_t Clamp(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

void Yuv420ToBgra(const uint8_t* planar, int width, int height, uint8_t* bgra) {
  if (planar == nullptr || bgra == nullptr || width < 2 || height < 2) return;
  const Coefficients k = share::IsHighDefinitionSize(width, height) ? kBt709 : kBt601;
  const int cw = width / 2;
  const uint8_t* lumaPlane = planar;
  const uint8_t* uPlane = lumaPlane + static_cast<size_t>(width) * height;
  const uint8_t* vPlane = uPlane + static_cast<size_t>(cw) * (height / 2);
  for (int y = 0; y < height; ++y) {
    const uint8_t* luma = lumaPlane + static_cast<size_t>(y) * width;
    const uint8_t* u = uPlane + static_cast<size_t>(y / 2) * cw;
    const uint8_t* v = vPlane + static_cast<size_t>(y / 2) * cw;
    uint8_t* out = bgra + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, out += 4) {
      // The 128 rounds the later shift by 8. Luma 16 gives 128 >> 8 = 0, and luma 235 gives (298 *
      // 219 + 128) >> 8 = 255.
      const int c = k.luma * (luma[x] - 16) + 128, d = u[x / 2] - 128, e = v[x / 2] - 128;
      // Strong chroma or luma above 235 can leave 0 to 255, so each channel is clamped before it
      // is narrowed to a byte.
      out[0] = Clamp((c + k.ub * d) >> 8);
      out[1] = Clamp((c - k.ug * d - k.vg * e) >> 8);
      out[2] = Clamp((c + k.vr * e) >> 8);
      out[3] = 255;
    }
  }
}

}  // namespace cutexport
