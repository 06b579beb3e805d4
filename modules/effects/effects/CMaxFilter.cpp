/*
 * Checks the frame without logging and passes it to m_work with RankOp::Max and the stored mask
 * size.
 */
#include "CMaxFilter.h"

namespace {
constexpr ArgSpec kMaxFilterMask{"mask size", 2, 2, 10};
}  // namespace

CMaxFilter::CMaxFilter() : m_mask(kMaxFilterMask.initial) {}

int CMaxFilter::SetArgs(const EffectArgs& args) {
  // Values outside 2 to 10 are moved to the nearer end: 1 becomes 2.
  m_mask = kMaxFilterMask.Clamp(args.arg[0]);
  return 0;
}

int CMaxFilter::GetArgs(EffectArgs& args) {
  args.arg[0] = m_mask;
  return 0;
}

int CMaxFilter::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  return m_work.Run(RankOp::Max, frame, width, height, m_mask);
}

Effect_Base* CMaxFilter::CreateInstance() { return new (std::nothrow) CMaxFilter; }
