/*
 * Draws the three colour channels towards each other by repeating one matrix in place, more
 * strongly with more passes.
 */
#include "ColorAverage.h"
#include "ColorMatrices.h"

namespace {
constexpr ArgSpec kAveragePasses{"passes", 3, 1, 16};
}  // namespace

ColorAverage::ColorAverage() : m_passes(kAveragePasses.initial) {}

int ColorAverage::SetArgs(const EffectArgs& args) {
  m_passes = kAveragePasses.Clamp(args.arg[0]);
  return 0;
}

int ColorAverage::GetArgs(EffectArgs& args) {
  args.arg[0] = m_passes;
  return 0;
}

int ColorAverage::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("ColorAverage", frame, width, height)) return -1;
  // A pass multiplies channel differences by 0.625: blue, green, red of 200, 100, 100 come to
  // about 176, 113, 113 after the first.
  for (int i = 0; i < m_passes; ++i)
    imgops::ColorTwist32f_8u_AC4IR(frame, FrameStride(width), imgops::Size{width, height}, kAverageMatrix);
  return 0;
}

Effect_Base* ColorAverage::CreateInstance() { return new (std::nothrow) ColorAverage; }
