#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IMGOPS_HAVE_AVX2_PATH 1
#endif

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

// A horizontal tap whose two pixels coincide (the region's right edge) as
// the same sum over the pixel before it and itself: a * one == b * one with
// all of the weight on b. Every tap then reads two adjacent pixels, one
// 8-byte load (regions at least two pixels wide).
Tap AdjacentPair(Tap t) {
  if (t.i1 == t.i0 && t.i0 > 0) return Tap{t.i0 - 1, t.i0, kWeightOne};
  return t;
}

#if defined(IMGOPS_HAVE_AVX2_PATH)
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Four destination pixels at a time: each tap's two adjacent source pixels
// in one load, their channels paired as 16-bit lanes by a byte shuffle and
// multiplied with the weight pair in one multiply-add, exactly as the SSE2
// form. `weights` holds each tap's weight pair four times. Needs taps of
// adjacent pixels (AdjacentPair). Returns how many pixels it did.
__attribute__((target("avx2"))) int HorizontalRowAvx2(const uint8_t* s, const Tap* taps, const uint32_t* weights,
                                                     int count, uint32_t* out) {
  // Per 128-bit lane of two taps' pixel pairs [a b | c d]: the first tap's
  // channels as (a, b) 16-bit pairs, then the second's.
  const __m256i first = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                         0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i second = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,  //
                                          8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  auto pair = [s](const Tap& t) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 4 * t.i0)); };
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    // Lane 0 holds pixels x and x + 2, lane 1 pixels x + 1 and x + 3, so the
    // two shuffles give (x, x + 1) and (x + 2, x + 3) in order.
    const __m128i low = _mm_unpacklo_epi64(pair(taps[x]), pair(taps[x + 2]));
    const __m128i high = _mm_unpacklo_epi64(pair(taps[x + 1]), pair(taps[x + 3]));
    const __m256i pixels = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i w01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 4 * x));
    const __m256i w23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 4 * x + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x),
                        _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, first), w01));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x + 8),
                        _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, second), w23));
  }
  return x;
}
#endif

// One row of the horizontal pass: per destination pixel and channel
// a * (one - w1) + b * w1 for its two source pixels a and b. `weights` (may
// be null) holds each tap's weight pair four times, for the AVX2 form.
void HorizontalRow(const uint8_t* s, const Tap* taps, const uint32_t* weights, int count, uint32_t* out) {
  int x = 0;
#if defined(IMGOPS_HAVE_AVX2_PATH)
  if (weights != nullptr && HasAvx2()) x = HorizontalRowAvx2(s, taps, weights, count, out);
#endif
#if defined(__SSE2__)
  // Each channel's pair of bytes interleaved as 16-bit lanes and multiplied
  // with the weight pair (one - w1, w1) in one multiply-add; the sums fit in
  // 20 bits, exactly the scalar result.
  const __m128i zero = _mm_setzero_si128();
  for (; x < count; ++x) {
    const Tap& t = taps[x];
    uint32_t a, b;
    std::memcpy(&a, s + 4 * t.i0, 4);
    std::memcpy(&b, s + 4 * t.i1, 4);
    const __m128i pairs = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b))), zero);
    const __m128i weights = _mm_set1_epi32(static_cast<int>((t.w1 << 16) | (kWeightOne - t.w1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_madd_epi16(pairs, weights));
  }
#endif
  for (; x < count; ++x) {
    const Tap& t = taps[x];
    const uint8_t *a = s + 4 * t.i0, *b = s + 4 * t.i1;
    for (int c = 0; c < 4; ++c) out[4 * x + c] = a[c] * (kWeightOne - t.w1) + b[c] * t.w1;
  }
}

// One destination row from two horizontal rows: (a * (one - w1) + b * w1 +
// half) >> 22 per byte, for n bytes.
void VerticalRow(const uint32_t* rowA, const uint32_t* rowB, uint32_t w1, uint8_t* d, int n) {
  constexpr uint32_t kRound = 1u << (2 * kWeightBits - 1);
  int i = 0;
#if defined(__SSE2__)
  // The 20-bit row values split at bit 10 so both halves fit the 16-bit
  // multiply-add; the halves' sums recombine exactly below 2^31.
  const __m128i weights = _mm_set1_epi32(static_cast<int>((w1 << 16) | (kWeightOne - w1)));
  const __m128i low10 = _mm_set1_epi32(0x3FF), round = _mm_set1_epi32(static_cast<int>(kRound));
  auto lanes = [&](int at) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowA + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowB + at));
    const __m128i lo = _mm_or_si128(_mm_and_si128(a, low10), _mm_slli_epi32(_mm_and_si128(b, low10), 16));
    const __m128i hi = _mm_or_si128(_mm_srli_epi32(a, 10), _mm_slli_epi32(_mm_srli_epi32(b, 10), 16));
    const __m128i sum = _mm_add_epi32(_mm_slli_epi32(_mm_madd_epi16(hi, weights), 10),
                                      _mm_add_epi32(_mm_madd_epi16(lo, weights), round));
    return _mm_srli_epi32(sum, 2 * kWeightBits);
  };
  for (; i + 16 <= n; i += 16) {
    const __m128i first = _mm_packs_epi32(lanes(i), lanes(i + 4));
    const __m128i second = _mm_packs_epi32(lanes(i + 8), lanes(i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(first, second));
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i packed = _mm_packs_epi32(lanes(i), lanes(i));
    const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
    std::memcpy(d + i, &bytes, 4);
  }
#endif
  for (; i < n; ++i)
    d[i] = static_cast<uint8_t>((rowA[i] * (kWeightOne - w1) + rowB[i] * w1 + kRound) >> (2 * kWeightBits));
}

}  // namespace

size_t ResizeLinearBufferSize(Size srcRegion, Size dstRect) {
  const size_t dw = static_cast<size_t>(std::max(dstRect.width, 0));
  // Taps, their weight pairs four times each, two horizontal rows.
  return dw * sizeof(Tap) + 3 * dw * 4 * sizeof(uint32_t);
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
  uint32_t* weights = reinterpret_cast<uint32_t*>(xt + dw);
  uint32_t* rowA = weights + 4 * static_cast<size_t>(dw);
  uint32_t* rowB = rowA + 4 * static_cast<size_t>(dw);
  const bool adjacent = srcRegion.width >= 2;
  for (int x = x0; x < x1; ++x) {
    Tap t = MakeTap(x - dstRect.x, fx, srcRegion.width);
    if (adjacent) t = AdjacentPair(t);
    xt[x - dstRect.x] = t;
    const uint32_t pair = (t.w1 << 16) | (kWeightOne - t.w1);
    for (int c = 0; c < 4; ++c) weights[4 * (x - dstRect.x) + c] = pair;
  }

  auto horizontal = [&](int sy, uint32_t* out) {
    HorizontalRow(Row(region, srcStride, sy), xt + (x0 - dstRect.x),
                  adjacent ? weights + 4 * (x0 - dstRect.x) : nullptr, x1 - x0, out);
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
    VerticalRow(rowA, rowB, t.w1, Row(dst, dstStride, y) + 4 * x0, 4 * (x1 - x0));
  }
  return true;
}

}  // namespace imgops
