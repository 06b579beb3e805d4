#include "Utils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One pixel of the blend. Towards a brighter source: d + floor(k / 255);
// towards a darker one: d + 1 - floor((k + 253) / 255), with k = |s - d| * a.
// The second is what unsigned 32-bit arithmetic on the negative difference
// always gave (2^32 leaves 1 modulo 255), kept so pictures stay as they were,
// except for k = 1, where that arithmetic stepped one level away from the
// source (d + 1, and a white pixel wrapped to black); it stays at d.
inline void BlendPixel(unsigned char* d, const unsigned char* s) {
  const int a = s[3];
  if (a == 0) return;
  if (a == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  for (int c = 0; c < 3; ++c) {
    const int dc = d[c], sc = s[c];
    if (sc >= dc)
      d[c] = static_cast<unsigned char>(dc + (sc - dc) * a / 255);
    else
      d[c] = static_cast<unsigned char>(dc + 1 - std::max((dc - sc) * a + 253, 255) / 255);
  }
}

#if defined(__SSE2__)
// Exact floor(x / 255) for 16-bit lanes holding 0..65278.
inline __m128i Div255(__m128i x) {
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes: the colour lanes of the blend, in the
// same arithmetic as BlendPixel. s >= d: d + floor(k / 255); s < d:
// d + 1 - max(floor((k + 253) / 255), 1), k = |s - d| * a.
inline __m128i BlendLanes(__m128i d, __m128i s) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m128i below = _mm_cmpgt_epi16(d, s);
  const __m128i diff = _mm_sub_epi16(_mm_max_epi16(s, d), _mm_min_epi16(s, d));
  const __m128i k = _mm_mullo_epi16(diff, a);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i q = Div255(_mm_add_epi16(k, _mm_and_si128(below, _mm_set1_epi16(253))));
  const __m128i up = _mm_add_epi16(d, q);
  const __m128i down = _mm_sub_epi16(_mm_add_epi16(d, one), _mm_max_epi16(q, one));
  const __m128i r = _mm_or_si128(_mm_and_si128(below, down), _mm_andnot_si128(below, up));
  return _mm_and_si128(r, _mm_set1_epi16(0xFF));
}

// Four pixels at a time; returns how many pixels it handled.
int BlendVector(unsigned char* dst, const unsigned char* src, int pixels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i opaque = _mm_set1_epi32(255);
  int i = 0;
  for (; i + 4 <= pixels; i += 4) {
    __m128i* dp = reinterpret_cast<__m128i*>(dst + 4 * i);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i full = _mm_cmpeq_epi32(alpha, opaque);
    const int clearBits = _mm_movemask_epi8(clear), fullBits = _mm_movemask_epi8(full);
    if (clearBits == 0xFFFF) continue;
    if (fullBits == 0xFFFF) {
      _mm_storeu_si128(dp, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(dp);
    const __m128i lo = BlendLanes(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i hi = BlendLanes(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    __m128i r = _mm_packus_epi16(lo, hi);
    // Alpha stays the destination's; a clear pixel keeps it all, an opaque one
    // takes the source whole.
    const __m128i keep = _mm_or_si128(alphaBytes, clear);
    r = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, r));
    r = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, r));
    _mm_storeu_si128(dp, r);
  }
  return i;
}
#else
int BlendVector(unsigned char*, const unsigned char*, int) { return 0; }
#endif

}  // namespace

void bend_32bpp_full(unsigned char* dst, const unsigned char* src, int bytes) {
  if (dst == nullptr || src == nullptr || bytes < 4) return;
  const int pixels = bytes / 4;
  for (int i = BlendVector(dst, src, pixels); i < pixels; ++i) BlendPixel(dst + 4 * i, src + 4 * i);
}

void FullBack(unsigned char* frame, int width, int height) {
  if (frame == nullptr || width <= 0 || height <= 0) return;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  const unsigned char black[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < pixels; ++i) std::memcpy(frame + 4 * i, black, 4);
}
