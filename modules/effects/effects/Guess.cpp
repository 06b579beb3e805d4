/*
 * Smooths the frame with one of two fixed Gaussian kernels; both choices share the same bordered
 * copy and sum buffer.
 */
#include "Guess.h"

namespace {
constexpr ArgSpec kSelector{"mask selector", 0, 0, 1};
}  // namespace

Guess::Guess() : m_selector(kSelector.initial) {}

int Guess::SetArgs(const EffectArgs& args) {
  m_selector = kSelector.Clamp(args.arg[0]);
  return 0;
}

int Guess::GetArgs(EffectArgs& args) {
  args.arg[0] = m_selector;
  return 0;
}

int Guess::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Guess", frame, width, height)) return -1;
  // The clamp leaves 0 or 1, so the final return serves selector 1 alone.
  if (m_selector == 0)
    return RunFixedFilter(imgops::FixedFilter::Gauss3x3, 2, m_bordered, m_sums, frame, width, height);
  return RunFixedFilter(imgops::FixedFilter::Gauss5x5, 4, m_bordered, m_sums, frame, width, height);
}

Effect_Base* Guess::CreateInstance() { return new (std::nothrow) Guess; }
