/*
 * Applies repeated gamma steps as a single table lookup per colour byte, rebuilding the table when
 * the step count changes.
 */
#include "Gamma.h"
#include <cstdlib>

namespace {
constexpr ArgSpec kSteps{"gamma steps", 2, -10, 10};
}  // namespace

Gamma::Gamma() : m_steps(kSteps.initial) {}

int Gamma::SetArgs(const EffectArgs& args) {
  m_steps = kSteps.Clamp(args.arg[0]);
  return 0;
}

int Gamma::GetArgs(EffectArgs& args) {
  args.arg[0] = m_steps;
  return 0;
}

int Gamma::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Gamma", frame, width, height)) return -1;
  if (m_steps == 0) return 0;
  // A count of 0 marks a table not yet built; zero steps have already returned above.
  if (m_tableSteps != m_steps) {
    // n passes of an 8-bit table are one pass of the composed table.
    const uint8_t* step = m_steps > 0 ? imgops::GammaFwdTable() : imgops::GammaInvTable();
    for (int v = 0; v < 256; ++v) {
      uint8_t x = static_cast<uint8_t>(v);
      // Three steps give step[step[step[v]]], with the sign having picked the table and the
      // magnitude the number of rounds.
      for (int i = 0; i < std::abs(m_steps); ++i) x = step[x];
      m_table[v] = x;
    }
    m_tableSteps = m_steps;
  }
  imgops::LUT_8u_AC4IR(m_table, frame, FrameStride(width), imgops::Size{width, height});
  return 0;
}

Effect_Base* Gamma::CreateInstance() { return new (std::nothrow) Gamma; }
