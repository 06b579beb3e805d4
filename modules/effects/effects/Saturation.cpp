/*
 * Applies the saturation step through two lookup tables that are rebuilt only when the level
 * changes.
 */
#include "Saturation.h"

namespace {
constexpr ArgSpec kSaturationLevel{"saturation level", 2, -200, 200};
}  // namespace

Saturation::Saturation() : m_level(kSaturationLevel.initial) {}

int Saturation::SetArgs(const EffectArgs& args) {
  m_level = kSaturationLevel.Clamp(args.arg[0]);
  return 0;
}

int Saturation::GetArgs(EffectArgs& args) {
  args.arg[0] = m_level;
  return 0;
}

int Saturation::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Saturation", frame, width, height)) return -1;
  // Not just a shortcut: level 0 gives the factor 255/256, and rounding would lift some zero bytes
  // to 1.
  if (m_level == 0) return 0;
  m_tables.Build(m_level);
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = frame + 4 * i;
    // Read before the loop overwrites the bytes. At level 100, bytes 100, 150, 200 give base 150 -
    // 266 = -116 and become 61, 150, 239.
    const int base = m_tables.S[p[0] + p[1] + p[2]];
    for (int c = 0; c < 3; ++c) p[c] = Saturate8(m_tables.T[p[c]] + base);
  }
  return 0;
}

Effect_Base* Saturation::CreateInstance() { return new (std::nothrow) Saturation; }
