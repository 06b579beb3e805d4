#include "Yuv420Converter.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// BT.601 video range in 15-bit fixed point: Y = 16 + 219/255 × luma,
// U and V = 128 + 224/255 × the colour differences.
constexpr int kShift = 15;
constexpr int kYr = 8414, kYg = 16520, kYb = 3208;
constexpr int kUr = -4857, kUg = -9535, kUb = 14392;
constexpr int kVr = 14392, kVg = -12052, kVb = -2340;

// Chroma works at 64 steps per level: pair sums carry one more bit, so the
// shift back is kShift + 1 - 6.
constexpr int kChromaShift = kShift + 1 - 6;

// The vertical chroma filter: bicubic (B = 0, C = 0.6) stretched to twice its
// width, taps at 3.5, 2.5, 1.5 and 0.5 picture rows either side of the centre,
// in 12-bit fixed point (sum 4096).
constexpr int kTaps = 8;
constexpr int kTapWeights[kTaps] = {-58, -173, 493, 1786, 1786, 493, -173, -58};
constexpr int kFilterShift = 12 + 6;
constexpr int kWorkRows = 8;  // the rows one chroma row reads: a ring of picture rows

static_assert(kTapWeights[0] + kTapWeights[1] + kTapWeights[2] + kTapWeights[3] + kTapWeights[4] +
                  kTapWeights[5] + kTapWeights[6] + kTapWeights[7] ==
              1 << 12);

inline uint8_t ClampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

inline uint8_t LumaOf(const uint8_t* p) {
  return static_cast<uint8_t>((kYr * p[2] + kYg * p[1] + kYb * p[0] + (16 << kShift) + (1 << (kShift - 1))) >> kShift);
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

}  // namespace

Yuv420Converter::Yuv420Converter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      chromaWidth_((width_ + 1) / 2),
      uRows_(static_cast<size_t>(kWorkRows) * static_cast<size_t>(chromaWidth_)),
      vRows_(uRows_.size()) {}

bool Yuv420Converter::MatchesScalerAt(int width, int height) {
  return width >= kMinimumSide && height >= kMinimumSide && width % 2 == 0 && height % 2 == 0;
}

void Yuv420Converter::ConvertRow(const uint8_t* __restrict bgra, uint8_t* __restrict luma, int16_t* __restrict u,
                                 int16_t* __restrict v) const {
  const int w = width_;
  int x = 0;
#if defined(__SSE2__)
  {
    const __m128i yCoefficients = _mm_setr_epi16(kYb, kYg, kYr, 0, kYb, kYg, kYr, 0);
    const __m128i uCoefficients = _mm_setr_epi16(kUb, kUg, kUr, 0, kUb, kUg, kUr, 0);
    const __m128i vCoefficients = _mm_setr_epi16(kVb, kVg, kVr, 0, kVb, kVg, kVr, 0);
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
  for (int i = x; i < w; ++i) luma[i] = LumaOf(bgra + 4 * i);
  for (; x + 1 < w; x += 2) {
    const uint8_t* p = bgra + 4 * x;
    const int b = p[0] + p[4], g = p[1] + p[5], r = p[2] + p[6];
    u[x / 2] = ChromaOf(r, g, b, kUr, kUg, kUb);
    v[x / 2] = ChromaOf(r, g, b, kVr, kVg, kVb);
  }
  if (x < w) {  // an odd last pixel pairs with itself
    const uint8_t* p = bgra + 4 * x;
    const int b = 2 * p[0], g = 2 * p[1], r = 2 * p[2];
    u[x / 2] = ChromaOf(r, g, b, kUr, kUg, kUb);
    v[x / 2] = ChromaOf(r, g, b, kVr, kVg, kVb);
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
  constexpr int kRound = (128 << kFilterShift) + (1 << (kFilterShift - 1));
  const int cw = chromaWidth_;
  int i = 0;
#if defined(__SSE2__)
  {
    __m128i weights[kTaps / 2];
    for (int k = 0; k < kTaps / 2; ++k) {
      weights[k] = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(kTapWeights[2 * k + 1]) << 16) |
                                                   (static_cast<uint32_t>(kTapWeights[2 * k]) & 0xffff)));
    }
    const __m128i round = _mm_set1_epi32(kRound);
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
    int su = kRound, sv = kRound;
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
