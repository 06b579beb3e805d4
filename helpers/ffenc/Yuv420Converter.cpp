#include "Yuv420Converter.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define YUV420_HAVE_AVX2_PATH 1
#endif

namespace {

// Video range in 15-bit fixed point: Y = 16 + 219/255 × luma, U and V =
// 128 + 224/255 × the colour differences, with each standard's weights. The
// weights of each row sum to 219/255 (luma) or 0 (chroma) exactly.
constexpr int kShift = 15;
struct Coefficients {
  int yr, yg, yb;
  int ur, ug, ub;
  int vr, vg, vb;
};
constexpr Coefficients kBt601 = {8414, 16520, 3208, -4857, -9535, 14392, 14392, -12052, -2340};
constexpr Coefficients kBt709 = {5983, 20127, 2032, -3298, -11094, 14392, 14392, -13072, -1320};
static_assert(kBt601.yr + kBt601.yg + kBt601.yb == kBt709.yr + kBt709.yg + kBt709.yb);
static_assert(kBt709.ur + kBt709.ug + kBt709.ub == 0 && kBt709.vr + kBt709.vg + kBt709.vb == 0);

// Chroma works at 64 steps per level: pair sums carry one more bit, so the
// shift back is kShift + 1 - 6.
constexpr int kChromaShift = kShift + 1 - 6;

// The vertical chroma filter: bicubic (B = 0, C = 0.6) stretched to twice its
// width, taps at 3.5, 2.5, 1.5 and 0.5 picture rows either side of the centre,
// in 12-bit fixed point (sum 4096).
constexpr int kTaps = 8;
constexpr int kTapWeights[kTaps] = {-58, -173, 493, 1786, 1786, 493, -173, -58};
constexpr int kFilterShift = 12 + 6;
// The rounding of the filter with the chroma offset of 128 folded in.
constexpr int kFilterRound = (128 << kFilterShift) + (1 << (kFilterShift - 1));
constexpr int kWorkRows = 8;  // the rows one chroma row reads: a ring of picture rows

static_assert(kTapWeights[0] + kTapWeights[1] + kTapWeights[2] + kTapWeights[3] + kTapWeights[4] +
                  kTapWeights[5] + kTapWeights[6] + kTapWeights[7] ==
              1 << 12);

inline uint8_t ClampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

inline uint8_t LumaOf(const uint8_t* p, const Coefficients& k) {
  return static_cast<uint8_t>((k.yr * p[2] + k.yg * p[1] + k.yb * p[0] + (16 << kShift) + (1 << (kShift - 1))) >>
                              kShift);
}

// Chroma of a pixel pair from its summed channels, × 64 around 0.
inline int16_t ChromaOf(int r, int g, int b, int cr, int cg, int cb) {
  return static_cast<int16_t>((cr * r + cg * g + cb * b + (1 << (kChromaShift - 1))) >> kChromaShift);
}

#if defined(__SSE2__)
// Four (B, G, R, A) products summed per pixel: `lo` and `hi` hold the
// pmaddwd results of two pixels each (B·cb + G·cg, R·cr + A·0).
inline __m128i SumPerPixel(__m128i lo, __m128i hi) {
  lo = _mm_shuffle_epi32(lo, _MM_SHUFFLE(3, 1, 2, 0));
  hi = _mm_shuffle_epi32(hi, _MM_SHUFFLE(3, 1, 2, 0));
  return _mm_add_epi32(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
}

// Luma of 4 pixels as int32.
inline __m128i Luma4(__m128i pixels, __m128i coefficients, __m128i round) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(pixels, zero), coefficients);
  __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(pixels, zero), coefficients);
  return _mm_srai_epi32(_mm_add_epi32(SumPerPixel(lo, hi), round), kShift);
}

// Channel sums of the 2 pixel pairs in 4 pixels, as int16 (B, G, R, A) × 2.
inline __m128i PairSums(__m128i pixels) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = _mm_unpacklo_epi8(pixels, zero);
  __m128i hi = _mm_unpackhi_epi8(pixels, zero);
  return _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
}

// Chroma of 4 pixel pairs (from two PairSums results) as int32.
inline __m128i Chroma4(__m128i sumsA, __m128i sumsB, __m128i coefficients, __m128i round) {
  __m128i a = _mm_madd_epi16(sumsA, coefficients);
  __m128i b = _mm_madd_epi16(sumsB, coefficients);
  return _mm_srai_epi32(_mm_add_epi32(SumPerPixel(a, b), round), kChromaShift);
}
#endif

#if defined(YUV420_HAVE_AVX2_PATH)
// The AVX2 forms of the steps above, on two 128-bit lanes at once. Unpacks,
// packs and pmaddwd stay within their lane, so each lane does exactly what the
// SSE2 form does on its half, and the results are put back in order with one
// permutation where the packs interleave the lanes.

// SumPerPixel per lane, as one horizontal add of neighbouring products.
__attribute__((target("avx2"))) inline __m256i SumPerPixel8(__m256i lo, __m256i hi) {
  return _mm256_hadd_epi32(lo, hi);
}

// Luma of 8 pixels as int32, in order.
__attribute__((target("avx2"))) inline __m256i Luma8(__m256i pixels, __m256i coefficients, __m256i round) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi8(pixels, zero), coefficients);
  const __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi8(pixels, zero), coefficients);
  return _mm256_srai_epi32(_mm256_add_epi32(SumPerPixel8(lo, hi), round), kShift);
}

// Channel sums of the 4 pixel pairs in 8 pixels, as int16 (B, G, R, A) × 4.
__attribute__((target("avx2"))) inline __m256i PairSums8(__m256i pixels) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_unpacklo_epi8(pixels, zero);
  const __m256i hi = _mm256_unpackhi_epi8(pixels, zero);
  return _mm256_add_epi16(_mm256_unpacklo_epi64(lo, hi), _mm256_unpackhi_epi64(lo, hi));
}

// Chroma of 8 pixel pairs (from two PairSums8 results, pairs 0-3 and 4-7) as
// int32 in the lane order (0, 1, 4, 5 | 2, 3, 6, 7).
__attribute__((target("avx2"))) inline __m256i Chroma8(__m256i sumsA, __m256i sumsB, __m256i coefficients,
                                                       __m256i round) {
  const __m256i a = _mm256_madd_epi16(sumsA, coefficients);
  const __m256i b = _mm256_madd_epi16(sumsB, coefficients);
  return _mm256_srai_epi32(_mm256_add_epi32(SumPerPixel8(a, b), round), kChromaShift);
}

// Luma and pair-averaged chroma of the first pixels of a row, 32 at a time.
// Returns how many pixels it did (a multiple of 32).
// The (B, G, R, A) weights of one output, for pmaddwd over two 128-bit lanes.
__attribute__((target("avx2"))) inline __m256i Weights8(int b, int g, int r) {
  return _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
}

__attribute__((target("avx2"))) int ConvertRowAvx2(const uint8_t* __restrict bgra, int width,
                                                   uint8_t* __restrict luma, int16_t* __restrict u,
                                                   int16_t* __restrict v, const Coefficients& k) {
  const __m256i yCoefficients = Weights8(k.yb, k.yg, k.yr);
  const __m256i uCoefficients = Weights8(k.ub, k.ug, k.ur);
  const __m256i vCoefficients = Weights8(k.vb, k.vg, k.vr);
  const __m256i yRound = _mm256_set1_epi32((16 << kShift) + (1 << (kShift - 1)));
  const __m256i cRound = _mm256_set1_epi32(1 << (kChromaShift - 1));
  // After the packs the 4-byte groups (4 luma values, or 2 chroma values)
  // stand in the order 0, 2, 4, 6 | 1, 3, 5, 7.
  const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int x = 0;
  for (; x + 32 <= width; x += 32) {
    const __m256i* p = reinterpret_cast<const __m256i*>(bgra + 4 * x);
    const __m256i p0 = _mm256_loadu_si256(p), p1 = _mm256_loadu_si256(p + 1);
    const __m256i p2 = _mm256_loadu_si256(p + 2), p3 = _mm256_loadu_si256(p + 3);
    const __m256i y01 = _mm256_packs_epi32(Luma8(p0, yCoefficients, yRound), Luma8(p1, yCoefficients, yRound));
    const __m256i y23 = _mm256_packs_epi32(Luma8(p2, yCoefficients, yRound), Luma8(p3, yCoefficients, yRound));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(luma + x),
                        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(y01, y23), inOrder));

    const __m256i s0 = PairSums8(p0), s1 = PairSums8(p1), s2 = PairSums8(p2), s3 = PairSums8(p3);
    const __m256i uOut = _mm256_packs_epi32(Chroma8(s0, s1, uCoefficients, cRound),
                                            Chroma8(s2, s3, uCoefficients, cRound));
    const __m256i vOut = _mm256_packs_epi32(Chroma8(s0, s1, vCoefficients, cRound),
                                            Chroma8(s2, s3, vCoefficients, cRound));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(u + x / 2), _mm256_permutevar8x32_epi32(uOut, inOrder));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + x / 2), _mm256_permutevar8x32_epi32(vOut, inOrder));
  }
  return x;
}

// 16 filtered values of one plane as int16, in order: unpacklo/hi give the
// columns (0-3 | 8-11) and (4-7 | 12-15), which packs_epi32 puts back in order.
__attribute__((target("avx2"))) inline __m256i Filter16(const int16_t* const* in, int at, const __m256i* weights,
                                                        __m256i round) {
  __m256i lo = round, hi = round;
  for (int k = 0; k < kTaps / 2; ++k) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[2 * k] + at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[2 * k + 1] + at));
    lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights[k]));
    hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights[k]));
  }
  return _mm256_packs_epi32(_mm256_srai_epi32(lo, kFilterShift), _mm256_srai_epi32(hi, kFilterShift));
}

// The vertical chroma filter of both planes for the first values of a chroma
// row, 16 at a time. Returns how many values it did (a multiple of 16).
__attribute__((target("avx2"))) int FilterChromaRowAvx2(const int16_t* const* uIn, const int16_t* const* vIn,
                                                        int count, uint8_t* __restrict u, uint8_t* __restrict v) {
  __m256i weights[kTaps / 2];
  for (int k = 0; k < kTaps / 2; ++k) {
    weights[k] = _mm256_set1_epi32(static_cast<int>((static_cast<uint32_t>(kTapWeights[2 * k + 1]) << 16) |
                                                    (static_cast<uint32_t>(kTapWeights[2 * k]) & 0xffff)));
  }
  const __m256i round = _mm256_set1_epi32(kFilterRound);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    // Bytes (u 0-7, v 0-7 | u 8-15, v 8-15); quadwords 0, 2, 1, 3 give u then v.
    const __m256i bytes = _mm256_packus_epi16(Filter16(uIn, i, weights, round), Filter16(vIn, i, weights, round));
    const __m256i planar = _mm256_permute4x64_epi64(bytes, _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(u + i), _mm256_castsi256_si128(planar));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i), _mm256_extracti128_si256(planar, 1));
  }
  return i;
}
#endif

}  // namespace

Yuv420Converter::Yuv420Converter(int width, int height, Matrix matrix)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      chromaWidth_((width_ + 1) / 2),
      wide_(HasWidePath()),
      matrix_(matrix),
      uRows_(static_cast<size_t>(kWorkRows) * static_cast<size_t>(chromaWidth_)),
      vRows_(uRows_.size()) {}

bool Yuv420Converter::HasWidePath() {
#if defined(YUV420_HAVE_AVX2_PATH)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

void Yuv420Converter::UseWidePath(bool use) { wide_ = use && HasWidePath(); }

bool Yuv420Converter::MatchesScalerAt(int width, int height) {
  return width >= kMinimumSide && height >= kMinimumSide && width % 2 == 0 && height % 2 == 0;
}

void Yuv420Converter::ConvertRow(const uint8_t* __restrict bgra, uint8_t* __restrict luma, int16_t* __restrict u,
                                 int16_t* __restrict v) const {
  const int w = width_;
  const Coefficients& k = matrix_ == Matrix::kBt709 ? kBt709 : kBt601;
  int x = 0;
#if defined(YUV420_HAVE_AVX2_PATH)
  if (wide_) x = ConvertRowAvx2(bgra, w, luma, u, v, k);
#endif
#if defined(__SSE2__)
  {
    const __m128i yCoefficients = _mm_setr_epi16(k.yb, k.yg, k.yr, 0, k.yb, k.yg, k.yr, 0);
    const __m128i uCoefficients = _mm_setr_epi16(k.ub, k.ug, k.ur, 0, k.ub, k.ug, k.ur, 0);
    const __m128i vCoefficients = _mm_setr_epi16(k.vb, k.vg, k.vr, 0, k.vb, k.vg, k.vr, 0);
    const __m128i yRound = _mm_set1_epi32((16 << kShift) + (1 << (kShift - 1)));
    const __m128i cRound = _mm_set1_epi32(1 << (kChromaShift - 1));
    for (; x + 16 <= w; x += 16) {
      const __m128i* p = reinterpret_cast<const __m128i*>(bgra + 4 * x);
      const __m128i p0 = _mm_loadu_si128(p), p1 = _mm_loadu_si128(p + 1);
      const __m128i p2 = _mm_loadu_si128(p + 2), p3 = _mm_loadu_si128(p + 3);
      const __m128i y01 = _mm_packs_epi32(Luma4(p0, yCoefficients, yRound), Luma4(p1, yCoefficients, yRound));
      const __m128i y23 = _mm_packs_epi32(Luma4(p2, yCoefficients, yRound), Luma4(p3, yCoefficients, yRound));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(luma + x), _mm_packus_epi16(y01, y23));

      const __m128i s0 = PairSums(p0), s1 = PairSums(p1), s2 = PairSums(p2), s3 = PairSums(p3);
      const __m128i uOut = _mm_packs_epi32(Chroma4(s0, s1, uCoefficients, cRound), Chroma4(s2, s3, uCoefficients, cRound));
      const __m128i vOut = _mm_packs_epi32(Chroma4(s0, s1, vCoefficients, cRound), Chroma4(s2, s3, vCoefficients, cRound));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(u + x / 2), uOut);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(v + x / 2), vOut);
    }
  }
#endif
  for (int i = x; i < w; ++i) luma[i] = LumaOf(bgra + 4 * i, k);
  for (; x + 1 < w; x += 2) {
    const uint8_t* p = bgra + 4 * x;
    const int b = p[0] + p[4], g = p[1] + p[5], r = p[2] + p[6];
    u[x / 2] = ChromaOf(r, g, b, k.ur, k.ug, k.ub);
    v[x / 2] = ChromaOf(r, g, b, k.vr, k.vg, k.vb);
  }
  if (x < w) {  // an odd last pixel pairs with itself
    const uint8_t* p = bgra + 4 * x;
    const int b = 2 * p[0], g = 2 * p[1], r = 2 * p[2];
    u[x / 2] = ChromaOf(r, g, b, k.ur, k.ug, k.ub);
    v[x / 2] = ChromaOf(r, g, b, k.vr, k.vg, k.vb);
  }
}

void Yuv420Converter::FilterChromaRow(int chromaRow, uint8_t* __restrict u, uint8_t* __restrict v) const {
  const int16_t* uIn[kTaps];
  const int16_t* vIn[kTaps];
  for (int k = 0; k < kTaps; ++k) {
    const int row = std::clamp(2 * chromaRow - 3 + k, 0, height_ - 1);
    const size_t offset = static_cast<size_t>(row % kWorkRows) * static_cast<size_t>(chromaWidth_);
    uIn[k] = uRows_.data() + offset;
    vIn[k] = vRows_.data() + offset;
  }
  const int cw = chromaWidth_;
  int i = 0;
#if defined(YUV420_HAVE_AVX2_PATH)
  if (wide_) i = FilterChromaRowAvx2(uIn, vIn, cw, u, v);
#endif
#if defined(__SSE2__)
  {
    __m128i weights[kTaps / 2];
    for (int k = 0; k < kTaps / 2; ++k) {
      weights[k] = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(kTapWeights[2 * k + 1]) << 16) |
                                                   (static_cast<uint32_t>(kTapWeights[2 * k]) & 0xffff)));
    }
    const __m128i round = _mm_set1_epi32(kFilterRound);
    // 8 chroma values of one plane: taps taken two rows at a time.
    auto filter8 = [&](const int16_t* const* in, int at) {
      __m128i lo = round, hi = round;
      for (int k = 0; k < kTaps / 2; ++k) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[2 * k] + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[2 * k + 1] + at));
        lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights[k]));
        hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights[k]));
      }
      const __m128i words = _mm_packs_epi32(_mm_srai_epi32(lo, kFilterShift), _mm_srai_epi32(hi, kFilterShift));
      return _mm_packus_epi16(words, words);
    };
    for (; i + 8 <= cw; i += 8) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(u + i), filter8(uIn, i));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(v + i), filter8(vIn, i));
    }
  }
#endif
  for (; i < cw; ++i) {
    int su = kFilterRound, sv = kFilterRound;
    for (int k = 0; k < kTaps; ++k) {
      su += kTapWeights[k] * uIn[k][i];
      sv += kTapWeights[k] * vIn[k][i];
    }
    u[i] = ClampByte(su >> kFilterShift);
    v[i] = ClampByte(sv >> kFilterShift);
  }
}

void Yuv420Converter::Convert(const uint8_t* bgra, int bgraStride, uint8_t* const planes[3], const int strides[3]) {
  const int chromaHeight = (height_ + 1) / 2;
  int rowsDone = 0;  // picture rows converted so far
  for (int j = 0; j < chromaHeight; ++j) {
    const int lastNeeded = std::min(2 * j + 4, height_ - 1);
    for (; rowsDone <= lastNeeded; ++rowsDone) {
      const size_t work = static_cast<size_t>(rowsDone % kWorkRows) * static_cast<size_t>(chromaWidth_);
      ConvertRow(bgra + static_cast<ptrdiff_t>(rowsDone) * bgraStride,
                 planes[0] + static_cast<ptrdiff_t>(rowsDone) * strides[0], uRows_.data() + work,
                 vRows_.data() + work);
    }
    FilterChromaRow(j, planes[1] + static_cast<ptrdiff_t>(j) * strides[1],
                    planes[2] + static_cast<ptrdiff_t>(j) * strides[2]);
  }
}
