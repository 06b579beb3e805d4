#include "CFire.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

struct FirePalette {
  uint8_t entry[256][4];
  FirePalette() {
    for (int i = 0; i < 32; ++i) {
      const int rows[8][3] = {{2 * i, 0, 0},           {64 - 2 * i, 0, 8 * i},    {0, 8 * i, 255},
                              {4 * i, 255, 255},       {64 + 4 * i, 255, 255},    {128 + 4 * i, 255, 255},
                              {192 + i, 255, 255},     {224 + i, 255, 255}};
      for (int band = 0; band < 8; ++band) {
        uint8_t* e = entry[band * 32 + i];
        const int* bgr = rows[band];
        e[0] = static_cast<uint8_t>(bgr[0]);
        e[1] = static_cast<uint8_t>(bgr[1]);
        e[2] = static_cast<uint8_t>(bgr[2]);
        // Cool cells are nearly transparent; from entry 64 up all are opaque.
        e[3] = static_cast<uint8_t>(std::min(bgr[0] + bgr[1] + bgr[2], 255));
      }
    }
  }
};

}  // namespace

const uint8_t (&CFire::Palette())[256][4] {
  static const FirePalette palette;
  return palette.entry;
}

CTransitionBase* CFire::CreateInstance(int64_t duration, int width, int height, int subtype) {
  Palette();  // built by the first fire of the process
  return new (std::nothrow) CFire(duration, width, height, subtype);
}

CFire::CFire(int64_t duration, int width, int height, int subtype)
    : CTransitionBase(duration, width, height, subtype), m_heat(static_cast<size_t>(kHeatRows) * width, 0) {
  for (int i = 0; i < 10; ++i) Step();
}

void CFire::Step() {
  const int w = m_width;
  for (int x = 0; x < w; ++x) {
    // k = floor(r / 2^31 * 16) + 1 with r from 0 to 2^31 - 1: 7 in 16 cells ignite.
    const int k = static_cast<int>(static_cast<unsigned>(std::rand()) >> 27) + 1;
    cell(kHeatRows - 1, x) = k > 9 ? 255 : 0;
  }
  for (int y = kHeatRows - 2; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      int s;
      if (w == 1) {
        s = (2 * cell(y + 1, 0) + cell(y, 0)) / 3;  // a single column is its own neighbour
      } else if (x == 0) {
        s = (cell(y + 1, 0) + cell(y, 0) + cell(y + 1, 1)) / 3;
      } else if (x == w - 1) {
        s = (cell(y + 1, w - 1) + cell(y + 1, w - 2) + cell(y, w - 1)) / 3;
      } else {
        s = (cell(y + 1, x - 1) + cell(y + 1, x) + cell(y + 1, x + 1) + cell(y, x)) / 4;
      }
      cell(y, x) = static_cast<uint8_t>(s > 1 ? s - 1 : s);
    }
  }
}

int CFire::Proc(unsigned char* A, unsigned char* B, int64_t time) {
  Step();
  const auto [t, d] = frameTime(time);
  const int64_t h = m_height;
  int64_t edge;  // the row the flames stand on
  if (m_subtype == 0) {
    edge = std::min(static_cast<int64_t>(static_cast<__int128>(d - t) * h * 5 / (static_cast<__int128>(d) * 4)), h - 1);
    copyRows(A, edge, B, edge, h - edge);
  } else {
    edge = std::min(Scale(t, h, d), h - 1);
    copyRows(A, 0, B, 0, edge);
  }
  paintFlames(A, edge);
  return 0;
}

// Paints heat row 64 - k on frame row edge - k for k = 1..min(edge, 64), so the
// base of the heat map lies just above the edge.
void CFire::paintFlames(unsigned char* A, int64_t edge) {
  const auto& palette = Palette();
  const int64_t rows = std::min<int64_t>(edge, kHeatRows);
  for (int64_t k = 1; k <= rows; ++k) {
    unsigned char* p = row(A, edge - k);
    const uint8_t* heat = &m_heat[static_cast<size_t>(kHeatRows - k) * m_width];
    for (int x = 0; x < m_width; ++x, p += 4) {
      const uint8_t* colour = palette[heat[x]];
      const int a = colour[3];
      if (a == 0) continue;
      if (a == 255) {
        std::memcpy(p, colour, 4);
        continue;
      }
      for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(p[c] + (colour[c] - p[c]) * a / 255);
    }
  }
}
