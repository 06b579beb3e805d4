// A flame front sweeps across the frame: up from the bottom (subtype 0) or
// down from the top (any other subtype), revealing B behind it. The flames
// come from a heat map of 64 rows that advances one step per frame, fed by the
// C library's pseudo-random generator.
#pragma once

#include <cstdint>
#include <vector>

#include "CTransitionBase.h"

class CFire : public CTransitionBase {
 public:
  static constexpr int kHeatRows = 64;

  static CTransitionBase* CreateInstance(int64_t duration, int width, int height, int subtype);
  CFire(int64_t duration, int width, int height, int subtype);
  int Proc(unsigned char* A, unsigned char* B, int64_t t) override;

  // The process-wide flame palette: 256 entries of blue, green, red, weight.
  static const uint8_t (&Palette())[256][4];
  // The heat map, row 0 at the top, row 63 the base; w bytes per row.
  const std::vector<uint8_t>& heat() const { return m_heat; }
  // One step of the heat map: a new random base row, then every row above it
  // cooled towards the average of its neighbours below.
  void Step();

 private:
  uint8_t& cell(int y, int x) { return m_heat[static_cast<size_t>(y) * m_width + x]; }
  void paintFlames(unsigned char* A, int64_t edge);

  std::vector<uint8_t> m_heat;
};
