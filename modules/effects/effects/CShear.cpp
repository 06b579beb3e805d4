/*
 * Shears the frame into a separate buffer prefilled with opaque black, then copies that buffer
 * back over the frame. SetArgs turns the stored hundredths into factors through
 * OnParameterChanged, and Proc reads just the factors.
 */
#include "CShear.h"

#include <cstring>

namespace {
constexpr ArgSpec kHorizontal{"horizontal shear", 0, -50, 50};
constexpr ArgSpec kVertical{"vertical shear", 0, -50, 50};
}  // namespace

// The factors are not derived here: their 0.0 defaults match the initial arguments of 0, and a
// different initial value would need OnParameterChanged to run as well.
CShear::CShear() : m_horizontal(kHorizontal.initial), m_vertical(kVertical.initial) {}

int CShear::SetArgs(const EffectArgs& args) {
  m_horizontal = kHorizontal.Clamp(args.arg[0]);
  m_vertical = kVertical.Clamp(args.arg[1]);
  OnParameterChanged();
  return 0;
}

int CShear::GetArgs(EffectArgs& args) {
  args.arg[0] = m_horizontal;
  args.arg[1] = m_vertical;
  return 0;
}

void CShear::OnParameterChanged() {
  m_factorX = m_horizontal / 100.0;
  m_factorY = m_vertical / 100.0;
}

int CShear::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  const imgops::Size roi{width, height};
  const int stride = FrameStride(width);
  uint8_t* result = m_result.Ensure(FrameBytes(width, height));
  if (result == nullptr) return -1;
  imgops::Set_8u_C4R(0xFF000000u, result, stride, roi);
  // These shifts keep the centre in place when the two factors are equal.
  const double xShift = -height * m_factorY * 0.5;
  // For a 200 x 100 frame with both factors 0.1, xShift is -5 and yShift is -10.
  const double yShift = -width * m_factorX * 0.5;
  imgops::Shear_8u_AC4R(frame, stride, roi, result, stride, roi, m_factorX, m_factorY, xShift,
                        yShift);
  std::memcpy(frame, result, FrameBytes(width, height));
  return 0;
}

Effect_Base* CShear::CreateInstance() { return new (std::nothrow) CShear; }
