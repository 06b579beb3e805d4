/*
 * Checks the frame and passes it with the clamped mask size to the shared rank worker, which is
 * told to erode.
 */
#include "Erode.h"

namespace {
constexpr ArgSpec kErodeMask{"mask size", 4, 2, 10};
}  // namespace

Erode::Erode() : m_mask(kErodeMask.initial) {}

int Erode::SetArgs(const EffectArgs& args) {
  m_mask = kErodeMask.Clamp(args.arg[0]);
  return 0;
}

int Erode::GetArgs(EffectArgs& args) {
  args.arg[0] = m_mask;
  return 0;
}

int Erode::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Erode", frame, width, height)) return -1;
  // The worker's result is returned as it is, so its failures reach the caller.
  return m_work.Run(RankOp::Erode, frame, width, height, m_mask);
}

Effect_Base* Erode::CreateInstance() { return new (std::nothrow) Erode; }
