/*
 * Checks the frame and passes it with the clamped mask size to the shared rank worker, which is
 * told to dilate.
 */
#include "Dilate.h"

namespace {
constexpr ArgSpec kDilateMask{"mask size", 2, 2, 10};
}  // namespace

Dilate::Dilate() : m_mask(kDilateMask.initial) {}

int Dilate::SetArgs(const EffectArgs& args) {
  m_mask = kDilateMask.Clamp(args.arg[0]);
  return 0;
}

int Dilate::GetArgs(EffectArgs& args) {
  args.arg[0] = m_mask;
  return 0;
}

int Dilate::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Dilate", frame, width, height)) return -1;
  // The worker's result is returned as it is, so its failures reach the caller.
  return m_work.Run(RankOp::Dilate, frame, width, height, m_mask);
}

Effect_Base* Dilate::CreateInstance() { return new (std::nothrow) Dilate; }
