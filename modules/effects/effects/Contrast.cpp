/*
 * Maps colour bytes through a 256-entry table that is rebuilt when the level differs from the one
 * it was made for.
 */
#include "Contrast.h"
#include "ToneSteps.h"

namespace {
constexpr ArgSpec kContrastLevel{"contrast level", 2, -200, 200};
}  // namespace

Contrast::Contrast() : m_level(kContrastLevel.initial) {}

int Contrast::SetArgs(const EffectArgs& args) {
  m_level = kContrastLevel.Clamp(args.arg[0]);
  return 0;
}

int Contrast::GetArgs(EffectArgs& args) {
  args.arg[0] = m_level;
  return 0;
}

int Contrast::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Contrast", frame, width, height)) return -1;
  if (m_level == 0) return 0;
  // A table level of 0 means that none has been built; level 0 has already returned above, so the
  // empty table is never applied.
  if (m_tableLevel != m_level) {
    for (int v = 0; v < 256; ++v) m_table[v] = Saturate8(ContrastStep(v, m_level));
    m_tableLevel = m_level;
  }
  imgops::LUT_8u_AC4IR(m_table, frame, FrameStride(width), imgops::Size{width, height});
  return 0;
}

Effect_Base* Contrast::CreateInstance() { return new (std::nothrow) Contrast; }
