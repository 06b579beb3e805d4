/*
 * Drives the three colour channels apart by repeating one matrix in place, more strongly with more
 * passes.
 */
#include "ColorEmphase.h"
#include "ColorMatrices.h"

namespace {
constexpr ArgSpec kEmphasePasses{"passes", 3, 1, 16};
}  // namespace

ColorEmphase::ColorEmphase() : m_passes(kEmphasePasses.initial) {}

int ColorEmphase::SetArgs(const EffectArgs& args) {
  m_passes = kEmphasePasses.Clamp(args.arg[0]);
  return 0;
}

int ColorEmphase::GetArgs(EffectArgs& args) {
  args.arg[0] = m_passes;
  return 0;
}

int ColorEmphase::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("ColorEmphase", frame, width, height)) return -1;
  // A pass multiplies channel differences by 1.6: blue, green, red of 120, 100, 100 come to about
  // 128, 95, 96 after the first.
  for (int i = 0; i < m_passes; ++i)
    imgops::ColorTwist32f_8u_AC4IR(frame, FrameStride(width), imgops::Size{width, height}, kEmphaseMatrix);
  return 0;
}

Effect_Base* ColorEmphase::CreateInstance() { return new (std::nothrow) ColorEmphase; }
