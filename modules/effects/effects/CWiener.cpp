/*
 * Filters the frame against its local noise, reading from a bordered copy and writing straight
 * into the frame, so that pixels already filtered do not feed their neighbours.
 */
#include "CWiener.h"

namespace {
constexpr ArgSpec kWienerMask{"mask size", 3, 3, 10};
constexpr ArgSpec kNoiseBlue{"noise level blue", 0, 0, 9};
constexpr ArgSpec kNoiseGreen{"noise level green", 0, 0, 9};
constexpr ArgSpec kNoiseRed{"noise level red", 0, 0, 9};
}  // namespace

CWiener::CWiener() : m_mask(kWienerMask.initial), m_noiseBlue(kNoiseBlue.initial), m_noiseGreen(kNoiseGreen.initial), m_noiseRed(kNoiseRed.initial) {}

int CWiener::SetArgs(const EffectArgs& args) {
  m_mask = kWienerMask.Clamp(args.arg[0]);
  m_noiseBlue = kNoiseBlue.Clamp(args.arg[1]);
  m_noiseGreen = kNoiseGreen.Clamp(args.arg[2]);
  m_noiseRed = kNoiseRed.Clamp(args.arg[3]);
  return 0;
}

int CWiener::GetArgs(EffectArgs& args) {
  args.arg[0] = m_mask;
  args.arg[1] = m_noiseBlue;
  args.arg[2] = m_noiseGreen;
  args.arg[3] = m_noiseRed;
  return 0;
}

int CWiener::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  // b is k rounded down to even and a is half of it, so a and b - a are equal and the four borders
  // have the same width: 1 for k = 3, 2 for k = 4, 5 for k = 10.
  const int k = m_mask, b = k & ~1, a = k / 2;
  const imgops::Size roi{width, height};
  const uint8_t* src = m_bordered.Fill(frame, width, height, a, a, b - a, b - a);
  uint8_t* scratch = m_scratch.Ensure(imgops::FilterWienerBufferSize(roi, imgops::SquareMask(k)));
  // Both buffers are checked before the filter writes anything, so a failed allocation leaves the
  // frame as it was.
  if (src == nullptr || scratch == nullptr) return -1;
  // Levels are taken as they are: above 1 the operation refuses and the frame
  // stays as it was.
  const float noise[3] = {static_cast<float>(m_noiseBlue), static_cast<float>(m_noiseGreen),
                          static_cast<float>(m_noiseRed)};
  // The noise values follow the frame's byte order of blue, green, red.
  imgops::FilterWiener_8u_AC4R(src, m_bordered.stride(), frame, FrameStride(width), roi,
                               imgops::SquareMask(k), noise, scratch);
  return 0;
}

Effect_Base* CWiener::CreateInstance() { return new (std::nothrow) CWiener; }
