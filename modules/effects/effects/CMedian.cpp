/*
 * Median filter that reads a bordered copy and writes into the frame, with the mask size that
 * SetArgs stored.
 */
#include "CMedian.h"

namespace {
constexpr ArgSpec kMedianMask{"mask size", 3, 1, 10};
}  // namespace

CMedian::CMedian() : m_mask(kMedianMask.initial) {}

int CMedian::SetArgs(const EffectArgs& args) {
  m_mask = kMedianMask.Clamp(args.arg[0]);
  return 0;
}

int CMedian::GetArgs(EffectArgs& args) {
  args.arg[0] = m_mask;
  return 0;
}

int CMedian::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  // Every border equals k / 2: the table's default of 7 gives 3 pixels, and a mask of 1 gives
  // none.
  const int k = m_mask, b = k & ~1, a = k / 2;
  const uint8_t* src = m_bordered.Fill(frame, width, height, a, a, b - a, b - a);
  // Out of memory: the frame is still unchanged here.
  if (src == nullptr) return -1;
  imgops::FilterMedian_8u_AC4R(src, m_bordered.stride(), frame, FrameStride(width),
                               imgops::Size{width, height}, imgops::SquareMask(k));
  return 0;
}

Effect_Base* CMedian::CreateInstance() { return new (std::nothrow) CMedian; }
