#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::Row;

void ColorToGray_8u_AC4C1R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride,
                           Size roi) {
  // Weights in thousandths, so the rounding of the exact weighted sum is exact.
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* s = Row(src, srcStride, y);
    uint8_t* d = Row(dst, dstStride, y);
    for (int x = 0; x < roi.width; ++x) {
      const uint32_t sum = 299u * s[4 * x] + 587u * s[4 * x + 1] + 114u * s[4 * x + 2];
      d[x] = static_cast<uint8_t>((sum + 500u) / 1000u);
    }
  }
}

void ColorTwist32f_8u_AC4IR(uint8_t* img, int stride, Size roi, const float twist[3][4]) {
  // Whole pixels are stored (alpha written back as read) and the matrix is
  // held in locals (byte stores could alias it), so the loop vectorises.
  const float m00 = twist[0][0], m01 = twist[0][1], m02 = twist[0][2], m03 = twist[0][3];
  const float m10 = twist[1][0], m11 = twist[1][1], m12 = twist[1][2], m13 = twist[1][3];
  const float m20 = twist[2][0], m21 = twist[2][1], m22 = twist[2][2], m23 = twist[2][3];
  // Round to nearest, then saturate in integers (branch-free).
  auto level = [](float t) {
    const int v = static_cast<int>(t + 0.5f);  // below zero anyway saturates to 0
    return v < 0 ? 0 : (v > 255 ? 255 : v);
  };
  for (int y = 0; y < roi.height; ++y) {
    uint8_t* p = Row(img, stride, y);
    for (int x = 0; x < roi.width; ++x) {
      const float b = p[4 * x], g = p[4 * x + 1], r = p[4 * x + 2];
      const uint8_t a = p[4 * x + 3];
      const int v[3] = {level(m00 * b + m01 * g + m02 * r + m03),
                        level(m10 * b + m11 * g + m12 * r + m13),
                        level(m20 * b + m21 * g + m22 * r + m23)};
      p[4 * x] = static_cast<uint8_t>(v[0]);
      p[4 * x + 1] = static_cast<uint8_t>(v[1]);
      p[4 * x + 2] = static_cast<uint8_t>(v[2]);
      p[4 * x + 3] = a;
    }
  }
}

namespace {

// Adds (or subtracts) the per-channel amounts to the colour bytes, saturating;
// alpha bytes take 0. Sixteen bytes at a time with the saturating byte
// instructions, the rest of each row byte by byte.
template <bool Add>
void AddLevelRows(const uint8_t value[3], uint8_t* img, int stride, Size roi) {
  const uint8_t v[4] = {value[0], value[1], value[2], 0};
  const int n = 4 * roi.width;
#if defined(__SSE2__)
  uint32_t pattern;
  std::memcpy(&pattern, v, 4);
  const __m128i amount = _mm_set1_epi32(static_cast<int>(pattern));
#endif
  for (int y = 0; y < roi.height; ++y) {
    uint8_t* p = Row(img, stride, y);
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
      __m128i* q = reinterpret_cast<__m128i*>(p + i);
      const __m128i x = _mm_loadu_si128(q);
      _mm_storeu_si128(q, Add ? _mm_adds_epu8(x, amount) : _mm_subs_epu8(x, amount));
    }
#endif
    for (; i < n; ++i)
      p[i] = static_cast<uint8_t>(Add ? std::min(p[i] + v[i & 3], 255) : std::max(p[i] - v[i & 3], 0));
  }
}

}  // namespace

void AddC_8u_AC4IR(const uint8_t value[3], uint8_t* img, int stride, Size roi) {
  AddLevelRows<true>(value, img, stride, roi);
}

void SubC_8u_AC4IR(const uint8_t value[3], uint8_t* img, int stride, Size roi) {
  AddLevelRows<false>(value, img, stride, roi);
}

void LUT_8u_AC4IR(const uint8_t table[256], uint8_t* img, int stride, Size roi) {
  for (int y = 0; y < roi.height; ++y) {
    uint8_t* p = Row(img, stride, y);
    for (int x = 0; x < roi.width; ++x, p += 4) {
      p[0] = table[p[0]];
      p[1] = table[p[1]];
      p[2] = table[p[2]];
    }
  }
}

namespace {

// ITU-R BT.709 transfer function on values normalised to 0..1.
double Bt709Forward(double r) { return r < 0.018 ? 4.5 * r : 1.099 * std::pow(r, 0.45) - 0.099; }
double Bt709Inverse(double r) {
  return r < 0.0812 ? r / 4.5 : std::pow((r + 0.099) / 1.099, 1.0 / 0.45);
}

std::array<uint8_t, 256> MakeTable(double (*f)(double)) {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    t[v] = static_cast<uint8_t>(std::clamp(std::lround(f(v / 255.0) * 255.0), 0L, 255L));
  return t;
}

}  // namespace

const uint8_t* GammaFwdTable() {
  static const std::array<uint8_t, 256> table = MakeTable(Bt709Forward);
  return table.data();
}

const uint8_t* GammaInvTable() {
  static const std::array<uint8_t, 256> table = MakeTable(Bt709Inverse);
  return table.data();
}

void GammaFwd_8u_AC4IR(uint8_t* img, int stride, Size roi) {
  LUT_8u_AC4IR(GammaFwdTable(), img, stride, roi);
}

void GammaInv_8u_AC4IR(uint8_t* img, int stride, Size roi) {
  LUT_8u_AC4IR(GammaInvTable(), img, stride, roi);
}

}  // namespace imgops
