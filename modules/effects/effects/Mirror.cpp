/*
 * Flips the frame in place along the axis held in m_axis, which SetArgs keeps within the range of
 * kAxis so that Proc can use it directly as an index.
 */
#include "Mirror.h"

namespace {
constexpr ArgSpec kAxis{"axis", 0, 0, 2};
}  // namespace

Mirror::Mirror() : m_axis(kAxis.initial) {}

int Mirror::SetArgs(const EffectArgs& args) {
  m_axis = kAxis.Clamp(args.arg[0]);
  return 0;
}

int Mirror::GetArgs(EffectArgs& args) {
  args.arg[0] = m_axis;
  return 0;
}

int Mirror::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Mirror", frame, width, height)) return -1;
  // Position is meaning here: 0, 1 and 2 select these entries, so reordering them changes what
  // stored arguments do.
  static constexpr imgops::MirrorAxis kAxes[3] = {
      imgops::MirrorAxis::Horizontal, imgops::MirrorAxis::Vertical, imgops::MirrorAxis::Both};
  imgops::Mirror_8u_AC4IR(frame, FrameStride(width), imgops::Size{width, height}, kAxes[m_axis]);
  return 0;
}

Effect_Base* Mirror::CreateInstance() { return new (std::nothrow) Mirror; }
