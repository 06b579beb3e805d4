#include "BrightnessAndContrastAndSaturation.h"

#include <cstdlib>

namespace {
constexpr ArgSpec kBrightness{"brightness", 0, -200, 200};
constexpr ArgSpec kContrast{"contrast", 0, -200, 200};
constexpr ArgSpec kSaturation{"saturation", 0, -200, 200};
// The saturation and contrast steps written out as arithmetic rather than
// table lookups, one loop per combination, so each vectorises. They give the
// tables' values: T[i] = (f * i) >> 8, S[j] = j / 3 - T[j / 3] with
// f = 2s + 255, and the contrast step's division by 255 truncated toward
// zero.
template <bool kSaturate, bool kContrast>
[[gnu::always_inline]] inline void AdjustPixels(unsigned char* frame, int width, int height, int brightness, int saturation,
                  int contrast) {
  const int32_t f = 2 * saturation + 255;
  const uint32_t twice = static_cast<uint32_t>(2 * std::abs(contrast));
  const bool lessen = contrast < 0;
  auto step = [&](int32_t v, int32_t base) {
    if constexpr (kSaturate) {
      v = ((f * v) >> 8) + base;
      v = v < 0 ? 0 : v;
    }
    if constexpr (kContrast) {
      // x / 255 for x below 2^19: the multiply-shift estimate is the
      // quotient or one more.
      const uint32_t x = static_cast<uint32_t>(v > 127 ? v - 127 : 127 - v) * twice;
      uint32_t q = (x * 8225u) >> 21;
      q -= q * 255u > x ? 1u : 0u;
      const int32_t d = lessen ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
      v = v > 127 ? v + d : v - d;
    }
    return v < 0 ? 0 : (v > 255 ? 255 : v);
  };
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = frame + 4 * i;
    auto bright = [brightness](int32_t v) {
      v += brightness;
      return v < 0 ? 0 : (v > 255 ? 255 : v);
    };
    const int32_t b = bright(p[0]), g = bright(p[1]), r = bright(p[2]);
    const int32_t mean = ((b + g + r) * 43691) >> 17;  // (b + g + r) / 3, exact below 65536
    const int32_t base = mean - ((f * mean) >> 8);
    const uint8_t a = p[3];
    p[0] = static_cast<uint8_t>(step(b, base));
    p[1] = static_cast<uint8_t>(step(g, base));
    p[2] = static_cast<uint8_t>(step(r, base));
    p[3] = a;
  }
}

// Each combination is also built for AVX2 and picked at load time.
#define CUTDESK_ADJUST(name, saturate, contrast)                                               \
  __attribute__((target_clones("avx2", "default"))) void name(                                 \
      unsigned char* frame, int width, int height, int brightness, int saturation, int contrast_) { \
    AdjustPixels<saturate, contrast>(frame, width, height, brightness, saturation, contrast_);  \
  }
CUTDESK_ADJUST(AdjustBoth, true, true)
CUTDESK_ADJUST(AdjustSaturation, true, false)
CUTDESK_ADJUST(AdjustContrast, false, true)
#undef CUTDESK_ADJUST

}  // namespace

BrightnessAndContrastAndSaturation::BrightnessAndContrastAndSaturation()
    : m_brightness(kBrightness.initial),
      m_contrast(kContrast.initial),
      m_saturation(kSaturation.initial) {}

int BrightnessAndContrastAndSaturation::SetArgs(const EffectArgs& args) {
  m_brightness = kBrightness.Clamp(args.arg[0]);
  m_contrast = kContrast.Clamp(args.arg[1]);
  m_saturation = kSaturation.Clamp(args.arg[2]);
  return 0;
}

int BrightnessAndContrastAndSaturation::GetArgs(EffectArgs& args) {
  args.arg[0] = m_brightness;
  args.arg[1] = m_contrast;
  args.arg[2] = m_saturation;
  return 0;
}

int BrightnessAndContrastAndSaturation::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("BrightnessAndContrastAndSaturation", frame, width, height)) return -1;
  if (m_contrast == 0 && m_saturation == 0) {
    AddLevel(frame, width, height, m_brightness);
    return 0;
  }
  // Brightness runs in the same pass, ahead of the other two steps.
  if (m_saturation != 0 && m_contrast != 0)
    AdjustBoth(frame, width, height, m_brightness, m_saturation, m_contrast);
  else if (m_saturation != 0)
    AdjustSaturation(frame, width, height, m_brightness, m_saturation, m_contrast);
  else
    AdjustContrast(frame, width, height, m_brightness, m_saturation, m_contrast);
  return 0;
}

Effect_Base* BrightnessAndContrastAndSaturation::CreateInstance() {
  return new (std::nothrow) BrightnessAndContrastAndSaturation;
}
