// The contrast and saturation steps shared by the contrast, saturation and
// combined colour-adjustment effects.
#pragma once

#include <cstdint>
#include <cstdlib>

// Contrast level c on one colour value (not clamped): values move away from
// 127 by (|v - 127| * 2 * c) / 255, truncated toward zero.
inline int ContrastStep(int v, int c) {
  const int d = (std::abs(v - 127) * 2 * c) / 255;
  return v > 127 ? v + d : v - d;
}

// The two tables of the saturation step for level s, rebuilt only when the
// level changes: with f = 2s + 255, T[i] = floor(f * i / 256) and, indexed by
// B + G + R, S = mean - T[mean] (mean rounded down). A pixel's byte v becomes
// T[v] + S[B + G + R].
struct SaturationTables {
  int level = 0;
  bool built = false;
  int32_t T[256] = {};
  int32_t S[768] = {};

  void Build(int s) {
    if (built && level == s) return;
    const int32_t f = 2 * s + 255;
    for (int i = 0; i < 256; ++i) T[i] = (f * i) >> 8;  // arithmetic shift: floor
    for (int j = 0; j < 768; ++j) S[j] = j / 3 - T[j / 3];
    level = s;
    built = true;
  }
};
