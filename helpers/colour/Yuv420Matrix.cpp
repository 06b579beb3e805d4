/*
 * Turns a change of matrix into six fixed-point weights once, in the constructor, and Apply then
 * runs on those alone. For each chroma row, Apply works out the luma change from the old U and V
 * into rise_ and fall_, overwrites that chroma, then moves the luma rows the chroma row covers.
 * rise_ and fall_ are scratch space kept in the object, so two threads must not call Apply on the
 * same one at once.
 */
#include "Yuv420Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "PictureColour.h"

namespace colour {
namespace {

constexpr int kShift = 14;
// Half a unit, added before the right shift so that results round to the nearest integer instead
// of always down.
constexpr int kRound = 1 << (kShift - 1);
// Video range: luma spans 219 steps, chroma 224 either side of 128.
constexpr double kLumaSteps = 219, kChromaSteps = 224;

// The luma weights of red and blue of a matrix, as the scaler takes it
// (anything it does not know is BT.601).
struct LumaWeights {
  double red, blue;
};

LumaWeights WeightsOf(AVColorSpace matrix) {
  switch (matrix) {
    case AVCOL_SPC_BT709:
      return {0.2126, 0.0722};
    case AVCOL_SPC_FCC:
      return {0.30, 0.11};
    case AVCOL_SPC_SMPTE240M:
      return {0.212, 0.087};
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
      return {0.2627, 0.0593};
    default:
      return {0.299, 0.114};
  }
}

struct Yuv {
  double y, pb, pr;  // luma 0..1, colour differences -0.5..0.5
};

// A colour in one matrix, in the other.
Yuv Convert(const Yuv& in, const LumaWeights& from, const LumaWeights& to) {
  // Undoes pr = (r - y) / (2 * (1 - red)) and its blue twin; green is what remains of luma once
  // red and blue are taken out. BT.601 to BT.709 with pb = 1 gives r = 0, b = 1.772, g = -0.344,
  // hence y = -0.118, pb = 1.019, pr = 0.075.
  const double r = in.y + 2 * (1 - from.red) * in.pr;
  const double b = in.y + 2 * (1 - from.blue) * in.pb;
  const double g = (in.y - from.red * r - from.blue * b) / (1 - from.red - from.blue);
  const double y = to.red * r + (1 - to.red - to.blue) * g + to.blue * b;
  return {y, (b - y) / (2 * (1 - to.blue)), (r - y) / (2 * (1 - to.red))};
}

int Fixed(double value) { return static_cast<int>(std::lround(value * (1 << kShift))); }

uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

Yuv420MatrixChange::Yuv420MatrixChange(AVColorSpace from, AVColorSpace to) : changes_(!SameMatrix(from, to)) {
  if (!changes_) return;
  // The change is linear, so what a unit pb and a unit pr turn into are its coefficients.
  const LumaWeights a = WeightsOf(from), b = WeightsOf(to);
  // Grey stays grey: only the colour differences move anything.
  const Yuv fromPb = Convert({0, 1, 0}, a, b), fromPr = Convert({0, 0, 1}, a, b);
  // A chroma step is 1/224 and a luma step 1/219 of full scale, hence the factor here and none
  // between chromas. BT.601 to BT.709: -0.118 * 219 / 224 * 16384 gives -1893.
  lumaFromU_ = Fixed(fromPb.y * kLumaSteps / kChromaSteps);
  lumaFromV_ = Fixed(fromPr.y * kLumaSteps / kChromaSteps);
  uFromU_ = Fixed(fromPb.pb);
  uFromV_ = Fixed(fromPr.pb);
  vFromU_ = Fixed(fromPb.pr);
  vFromV_ = Fixed(fromPr.pr);
  fitsWords_ = true;
  for (int weight : {lumaFromU_, lumaFromV_, uFromU_, uFromV_, vFromU_, vFromV_})
    fitsWords_ = fitsWords_ && weight >= INT16_MIN && weight <= INT16_MAX;
}

void Yuv420MatrixChange::Apply(uint8_t* const planes[3], const int strides[3], int width, int height) {
  if (!changes_ || width <= 0 || height <= 0) return;
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  rise_.resize(static_cast<size_t>(chromaWidth) * 2);
  fall_.resize(rise_.size());
#if defined(__SSE2__)
  // Pairs of weights for pmaddwd over interleaved (U, V) differences.
  const auto weights = [](int fromU, int fromV) {
    // U's weight goes in the low word, V's in the high, matching the interleaving of cu and cv.
    // Without the mask, the sign bits of a negative fromU would overwrite fromV.
    return _mm_set1_epi32(
        static_cast<int>((static_cast<uint32_t>(fromV) << 16) | (static_cast<uint32_t>(fromU) & 0xffff)));
  };
  const __m128i lumaWeights = weights(lumaFromU_, lumaFromV_), uWeights = weights(uFromU_, uFromV_),
                vWeights = weights(vFromU_, vFromV_);
  const __m128i round = _mm_set1_epi32(kRound), middle = _mm_set1_epi16(128), zero = _mm_setzero_si128();
  // 8 weighted sums of interleaved differences, as int16.
  const auto sums = [&](__m128i low, __m128i high, __m128i w) {
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(low, w), round), kShift),
                           _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(high, w), round), kShift));
  };
#endif
  for (int j = 0; j < chromaHeight; ++j) {
    uint8_t* u = planes[1] + static_cast<ptrdiff_t>(j) * strides[1];
    uint8_t* v = planes[2] + static_cast<ptrdiff_t>(j) * strides[2];
    int i = 0;
#if defined(__SSE2__)
    if (fitsWords_) {
      // Eight chroma samples make sixteen luma columns, so the stores into rise_ and fall_ end
      // within 2 * chromaWidth.
      for (; i + 8 <= chromaWidth; i += 8) {
        const __m128i cu =
            _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + i)), zero), middle);
        const __m128i cv =
            _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + i)), zero), middle);
        const __m128i low = _mm_unpacklo_epi16(cu, cv), high = _mm_unpackhi_epi16(cu, cv);
        const __m128i lift = sums(low, high, lumaWeights);
        // Unsigned packing turns negatives into 0, which leaves a positive lift in rise and a
        // negative one in fall.
        const __m128i rise = _mm_packus_epi16(lift, lift), fall = _mm_packus_epi16(_mm_sub_epi16(zero, lift), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rise_.data() + 2 * i), _mm_unpacklo_epi8(rise, rise));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(fall_.data() + 2 * i), _mm_unpacklo_epi8(fall, fall));
        const __m128i newU = _mm_add_epi16(sums(low, high, uWeights), middle);
        const __m128i newV = _mm_add_epi16(sums(low, high, vWeights), middle);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + i), _mm_packus_epi16(newU, newU));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + i), _mm_packus_epi16(newV, newV));
      }
    }
#endif
    // Takes the columns left over from the SSE2 steps, or the whole row when a weight does not fit
    // 16 bits.
    for (; i < chromaWidth; ++i) {
      // Both old values are read first, because each new chroma sample depends on both.
      const int cu = u[i] - 128, cv = v[i] - 128;
      // With the BT.601 to BT.709 weights, U = 228 and V = 128 give (-189300 + 8192) >> 14 = -12:
      // rise 0, fall 12.
      const int lift = (lumaFromU_ * cu + lumaFromV_ * cv + kRound) >> kShift;
      rise_[2 * i] = rise_[2 * i + 1] = ClampByte(lift);
      fall_[2 * i] = fall_[2 * i + 1] = ClampByte(-lift);
      u[i] = ClampByte(128 + ((uFromU_ * cu + uFromV_ * cv + kRound) >> kShift));
      v[i] = ClampByte(128 + ((vFromU_ * cu + vFromV_ * cv + kRound) >> kShift));
    }
    // With an odd height the last chroma row covers a single luma row.
    for (int row = 2 * j; row < std::min(2 * j + 2, height); ++row) {
      uint8_t* y = planes[0] + static_cast<ptrdiff_t>(row) * strides[0];
      int x = 0;
#if defined(__SSE2__)
      for (; x + 16 <= width; x += 16) {
        const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        const __m128i rise = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rise_.data() + x));
        const __m128i fall = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fall_.data() + x));
        // As rise or fall is 0, the two saturating steps equal one clamp to 0..255: luma 5 with
        // fall 12 ends at 0.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x), _mm_subs_epu8(_mm_adds_epu8(luma, rise), fall));
      }
#endif
      for (; x < width; ++x) y[x] = ClampByte(y[x] + rise_[x] - fall_[x]);
    }
  }
}

}  // namespace colour
