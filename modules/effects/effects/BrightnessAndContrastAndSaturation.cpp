#include "BrightnessAndContrastAndSaturation.h"

namespace {
constexpr ArgSpec kBrightness{"brightness", 0, -200, 200};
constexpr ArgSpec kContrast{"contrast", 0, -200, 200};
constexpr ArgSpec kSaturation{"saturation", 0, -200, 200};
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
  AddLevel(frame, width, height, m_brightness);
  if (m_contrast == 0 && m_saturation == 0) return 0;

  if (m_saturation != 0) m_tables.Build(m_saturation);
  // Contrast acts on the saturated values before they are clamped.
  int contrast[1024];  // saturated values stay below 1024
  if (m_contrast != 0)
    for (int v = 0; v < 1024; ++v) contrast[v] = ContrastStep(v, m_contrast);
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = frame + 4 * i;
    int v[3] = {p[0], p[1], p[2]};
    if (m_saturation != 0) {
      const int base = m_tables.S[p[0] + p[1] + p[2]];
      for (int c = 0; c < 3; ++c) v[c] = std::max(m_tables.T[v[c]] + base, 0);
    }
    if (m_contrast != 0)
      for (int c = 0; c < 3; ++c) v[c] = contrast[v[c]];
    for (int c = 0; c < 3; ++c) p[c] = Saturate8(v[c]);
  }
  return 0;
}

Effect_Base* BrightnessAndContrastAndSaturation::CreateInstance() {
  return new (std::nothrow) BrightnessAndContrastAndSaturation;
}
