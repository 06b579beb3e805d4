/*
 * Turns the frame by a whole number of degrees into a buffer kept between calls, then copies the
 * colour back over the frame.
 */
#include "Rotate.h"

#include <cstring>

namespace {
constexpr ArgSpec kAngle{"angle", 60, 0, 360};
}  // namespace

Rotate::Rotate() : m_angle(kAngle.initial) {}

int Rotate::SetArgs(const EffectArgs& args) {
  m_angle = static_cast<double>(kAngle.Clamp(args.arg[0]));
  return 0;
}

int Rotate::GetArgs(EffectArgs& args) {
  args.arg[0] = static_cast<int>(m_angle);
  return 0;
}

int Rotate::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Rotate", frame, width, height)) return -1;
  // A whole turn maps every pixel onto itself: the result would be the frame.
  if (m_angle == 0.0 || m_angle == 360.0) return 0;
  const imgops::Size roi{width, height};
  const size_t bytes = FrameBytes(width, height);
  uint8_t* result = m_result.Ensure(bytes);
  if (result == nullptr) return -1;
  // The buffer still holds the previous frame's result, which would show through in the corners
  // the rotation leaves uncovered.
  std::memset(result, 0, bytes);
  const int stride = FrameStride(width);
  imgops::Rotate_8u_AC4R(frame, stride, roi, result, stride, roi, m_angle, width / 2, height / 2);
  // The AC4 copy skips alpha, so the zeros set above never reach the frame's alpha bytes.
  imgops::Copy_8u_AC4R(result, stride, frame, stride, roi);
  return 0;
}

Effect_Base* Rotate::CreateInstance() { return new (std::nothrow) Rotate; }
