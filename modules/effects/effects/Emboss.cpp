/*
 * Computes the relief in place without a second buffer; the last row and column have no
 * lower-right neighbour and keep their values.
 */
#include "Emboss.h"

namespace {
constexpr ArgSpec kOffset{"offset", 10, -200, 200};
}  // namespace

Emboss::Emboss() : m_offset(kOffset.initial) {}

int Emboss::SetArgs(const EffectArgs& args) {
  m_offset = kOffset.Clamp(args.arg[0]);
  return 0;
}

int Emboss::GetArgs(EffectArgs& args) {
  args.arg[0] = m_offset;
  return 0;
}

int Emboss::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Emboss", frame, width, height)) return -1;
  // Offset 0 switches the effect off instead of giving the bare difference.
  if (m_offset == 0) return 0;
  // Row y reads row y + 1 before that row is itself rewritten.
  const int stride = FrameStride(width);
  for (int y = 0; y + 1 < height; ++y) {
    uint8_t* p = frame + static_cast<size_t>(stride) * y;
    // One row down and one pixel right. With offset 10, bytes 120 and 100 give 30, and a flat area
    // gives 10.
    const uint8_t* below = p + stride + 4;
    for (int x = 0; x + 1 < width; ++x)
      for (int c = 0; c < 3; ++c)
        p[4 * x + c] = Saturate8(p[4 * x + c] - below[4 * x + c] + m_offset);
  }
  return 0;
}

Effect_Base* Emboss::CreateInstance() { return new (std::nothrow) Emboss; }
