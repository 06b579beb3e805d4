/*
 * Convolves a bordered copy of the frame with a kernel built from the centre weight, writing into
 * the frame itself.
 */
#include "Linear.h"

namespace {
constexpr ArgSpec kCentre{"centre weight", 2, 1, 10};
}  // namespace

Linear::Linear() : m_centre(kCentre.initial) {}

int Linear::SetArgs(const EffectArgs& args) {
  m_centre = kCentre.Clamp(args.arg[0]);
  return 0;
}

int Linear::GetArgs(EffectArgs& args) {
  args.arg[0] = m_centre;
  return 0;
}

int Linear::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Linear", frame, width, height)) return -1;
  int32_t kernel[9] = {-1, -1, -1, -1, m_centre, -1, -1, -1, -1};
  // c = 8 sums to zero weight: the pure edge response, not divided.
  const int divisor = m_centre == 8 ? 1 : m_centre - 8;
  const imgops::Size roi{width, height};
  // One border pixel is enough for a 3 x 3 kernel anchored at its middle.
  const uint8_t* src = m_bordered.Fill(frame, width, height, 1);
  uint8_t* sums = m_sums.Ensure(imgops::FilterBufferSize(roi));
  if (src == nullptr || sums == nullptr) return -1;
  imgops::Filter32_8u_AC4R(src, m_bordered.stride(), frame, FrameStride(width), roi, kernel,
                           imgops::Size{3, 3}, 1, 1, divisor, sums);
  return 0;
}

Effect_Base* Linear::CreateInstance() { return new (std::nothrow) Linear; }
