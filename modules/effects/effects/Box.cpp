/*
 * Averages each pixel's neighbourhood by copying the frame with borders and filtering from the
 * copy back into the frame. The mask size set by SetArgs takes effect at the next Proc.
 */
#include "Box.h"

namespace {
constexpr ArgSpec kBoxMask{"mask size", 10, 1, 10};
}

Box::Box() : m_mask(kBoxMask.initial) {}

int Box::SetArgs(const EffectArgs& args) {
  m_mask = kBoxMask.Clamp(args.arg[0]);
  return 0;
}

int Box::GetArgs(EffectArgs& args) {
  args.arg[0] = m_mask;
  return 0;
}

int Box::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Box", frame, width, height)) return -1;
  // All four borders come out as k / 2: mask 10 gives 5 and mask 7 gives 3.
  const int k = m_mask, b = k & ~1, a = k / 2;
  const imgops::Size roi{width, height};
  const uint8_t* src = m_bordered.Fill(frame, width, height, a, a, b - a, b - a);
  uint8_t* sums = m_sums.Ensure(imgops::FilterBoxBufferSize(roi, imgops::SquareMask(k)));
  if (src == nullptr || sums == nullptr) return -1;
  imgops::FilterBox_8u_AC4R(src, m_bordered.stride(), frame, FrameStride(width), roi,
                            imgops::SquareMask(k), sums);
  return 0;
}

Effect_Base* Box::CreateInstance() { return new (std::nothrow) Box; }
