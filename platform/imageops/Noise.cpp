/*
 * Adds Gaussian noise in place to the first three bytes of each four-byte pixel, leaving the
 * fourth as it was. A table built once from the inverse normal distribution turns 16-bit pieces of
 * a xorshift generator's output into samples, so the pixel loop needs no logarithm or root. The
 * state comes in through the caller's seed and goes back at the end, so successive calls continue
 * one sequence.
 */
#include <array>
#include <cmath>
#include <memory>

#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::Row;

namespace {

// Inverse of the standard normal distribution (Acklam's rational
// approximation, relative error below 1.2e-9).
double NormalQuantile(double p) {
  static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                             1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                             6.680131188771972e+01,  -1.328068155288572e+01};
  static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                             -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                             3.754408661907416e+00};
  constexpr double kLow = 0.02425;
  // The tails use a fit in sqrt(-2 ln p), the middle one in p - 0.5; the upper tail mirrors the
  // lower.
  if (p < kLow) {
    const double q = std::sqrt(-2 * std::log(p));
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  }
  if (p > 1 - kLow) return -NormalQuantile(1 - p);
  const double q = p - 0.5, r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
         (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

// Standard normal values at the centres of 65536 equal-probability cells:
// a 16-bit uniform draw indexes a Gaussian sample.
constexpr int kCells = 1 << 16;
const float* GaussTable() {
  static const std::unique_ptr<float[]> table = [] {
    std::unique_ptr<float[]> t(new float[kCells]);
    // The half keeps p off 0 and 1, where the quantile is infinite: cell 0 gives 0.5 / 65536.
    for (int i = 0; i < kCells; ++i) t[i] = static_cast<float>(NormalQuantile((i + 0.5) / kCells));
    return t;
  }();
  return table.get();
}

inline uint32_t XorShift(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

}  // namespace

void AddRandGauss_8u_AC4IR(uint8_t* img, int stride, Size roi, int mean, int stdDev,
                           uint32_t* seed) {
  const float* gauss = GaussTable();
  uint32_t state = *seed != 0 ? *seed : 0x9E3779B9u;  // zero is the generator's fixed point
  // The 0.5 turns the floor below into rounding: 100 with noise 1.7 and mean 0 makes 102.2, stored
  // as 102.
  const float m = static_cast<float>(mean) + 0.5f, sd = static_cast<float>(stdDev);
  for (int y = 0; y < roi.height; ++y) {
    uint8_t* p = Row(img, stride, y);
    for (int x = 0; x < roi.width; ++x, p += 4) {
      const uint32_t r1 = XorShift(state), r2 = XorShift(state);
      const uint32_t cells[3] = {r1 & 0xFFFFu, r1 >> 16, r2 & 0xFFFFu};
      for (int c = 0; c < 3; ++c) {
        const float v = static_cast<float>(p[c]) + m + sd * gauss[cells[c]];
        p[c] = static_cast<uint8_t>(std::clamp(std::floor(v), 0.0f, 255.0f));
      }
    }
  }
  *seed = state;
}

}  // namespace imgops
