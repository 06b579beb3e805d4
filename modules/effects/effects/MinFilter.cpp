/*
 * Checks the frame and passes it with the clamped mask size to the shared rank worker, which is
 * told to take the minimum.
 */
#include "MinFilter.h"

namespace {
constexpr ArgSpec kMinFilterMask{"mask size", 3, 2, 10};
}  // namespace

MinFilter::MinFilter() : m_mask(kMinFilterMask.initial) {}

int MinFilter::SetArgs(const EffectArgs& args) {
  m_mask = kMinFilterMask.Clamp(args.arg[0]);
  return 0;
}

int MinFilter::GetArgs(EffectArgs& args) {
  args.arg[0] = m_mask;
  return 0;
}

int MinFilter::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("MinFilter", frame, width, height)) return -1;
  // The worker's result is returned as it is, so its failures reach the caller.
  return m_work.Run(RankOp::Min, frame, width, height, m_mask);
}

Effect_Base* MinFilter::CreateInstance() { return new (std::nothrow) MinFilter; }
