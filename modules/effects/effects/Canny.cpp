/*
 * Turns the frame into an edge picture by way of a grey copy, a bordered grey copy, two gradient
 * planes and an edge plane. The stages run in that order, each on the output of an earlier one,
 * and the frame is not written until the last loop.
 */
#include "Canny.h"

namespace {
constexpr ArgSpec kLow{"low threshold", 60, 0, 100};
constexpr ArgSpec kHigh{"high threshold", 80, 0, 100};
}

Canny::Canny() : m_low(kLow.initial), m_high(kHigh.initial) {}

int Canny::SetArgs(const EffectArgs& args) {
  m_low = kLow.Clamp(args.arg[0]);
  m_high = kHigh.Clamp(args.arg[1]);
  return 0;
}

int Canny::GetArgs(EffectArgs& args) {
  args.arg[0] = m_low;
  args.arg[1] = m_high;
  return 0;
}

int Canny::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Canny", frame, width, height)) return -1;
  // A 5 x 5 Sobel kernel reaches two pixels past its centre, hence two extra rows and columns on
  // each side.
  const imgops::Size roi{width, height}, bordered{width + 4, height + 4};
  const size_t pixels = static_cast<size_t>(width) * height;
  uint8_t* gray = m_gray.Ensure(pixels);
  uint8_t* bgray = m_borderedGray.Ensure(static_cast<size_t>(bordered.width) * bordered.height);
  auto* dx = reinterpret_cast<int16_t*>(m_dx.Ensure(pixels * 2));
  auto* dy = reinterpret_cast<int16_t*>(m_dy.Ensure(pixels * 2));
  uint8_t* edges = m_edges.Ensure(pixels);
  uint8_t* scratch = m_scratch.Ensure(imgops::CannyBufferSize(roi));
  if (!gray || !bgray || !dx || !dy || !edges || !scratch) return -1;

  imgops::ColorToGray_8u_AC4C1R(frame, FrameStride(width), gray, width, roi);
  imgops::CopyReplicateBorder_8u_C1R(gray, width, roi, bgray, bordered.width, bordered, 2, 2);
  // Skips the top and left border to reach picture pixel (0, 0): for width 100 a bordered row is
  // 104 bytes and the offset is 210.
  const uint8_t* origin = bgray + 2 * bordered.width + 2;
  imgops::FilterSobelNegVert5x5_8u16s_C1R(origin, bordered.width, dx, width * 2, roi);
  imgops::FilterSobelHoriz5x5_8u16s_C1R(origin, bordered.width, dy, width * 2, roi);
  // The gradient strides are in bytes, two per value. The default thresholds 60 and 80 become 600
  // and 800.
  imgops::Canny_16s8u_C1R(dx, width * 2, dy, width * 2, edges, width, roi,
                          static_cast<float>(m_low * 10), static_cast<float>(m_high * 10), scratch);
  for (size_t i = 0; i < pixels; ++i) frame[4 * i] = frame[4 * i + 1] = frame[4 * i + 2] = edges[i];
  return 0;
}

Effect_Base* Canny::CreateInstance() { return new (std::nothrow) Canny; }
