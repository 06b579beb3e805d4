// The transitions' results computed independently, pixel by pixel, from their
// definitions: for each pixel, which frame and which pixel of it lands there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace transitiontest {

using Frame = std::vector<uint8_t>;

inline Frame Flat(int w, int h, const uint8_t bgra[4]) {
  Frame f(size_t(w) * h * 4);
  for (size_t i = 0; i < f.size(); i += 4) std::memcpy(&f[i], bgra, 4);
  return f;
}

// Every pixel different from its neighbours, so moved pixels are recognised.
inline Frame Pattern(int w, int h, uint8_t tag, uint8_t alpha) {
  Frame f(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &f[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x * 7 + 1);
      p[1] = uint8_t(y * 11 + 2);
      p[2] = tag;
      p[3] = alpha;
    }
  return f;
}

inline int64_t Div(int64_t a, int64_t b) { return a / b; }
inline int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

// Where pixel (x, y) of the result comes from: B when `fromB`, else A, at (sx, sy).
struct Source {
  bool fromB;
  int sx, sy;
};

// Slide subtypes 0..7 at time t of d.
inline Source SlideSource(int sub, int w, int h, int64_t t, int64_t d, int x, int y) {
  const int64_t n = Clamp(Div(t * h, d), 1, h);
  const int64_t c = Clamp(Div(t * w, d), (sub == 2 || sub == 3) ? 0 : 1, w);
  const bool top = y < n, bottom = y >= h - n, left = x < c, right = x >= w - c;
  switch (sub) {
    case 0: if (top) return {true, x, int(h - n + y)}; break;
    case 1: if (bottom) return {true, x, int(y - (h - n))}; break;
    case 2: if (left) return {true, int(w - c + x), y}; break;
    case 3: if (right) return {true, int(x - (w - c)), y}; break;
    case 4: if (top && left) return {true, int(w - c + x), int(h - n + y)}; break;
    case 5: if (bottom && right) return {true, int(x - (w - c)), int(y - (h - n))}; break;
    case 6: if (top && right) return {true, int(x - (w - c)), int(h - n + y)}; break;
    case 7: if (bottom && left) return {true, int(w - c + x), int(y - (h - n))}; break;
  }
  return {false, x, y};
}

// Push subtypes 0..3.
inline Source PushSource(int sub, int w, int h, int64_t t, int64_t d, int x, int y) {
  const int64_t m = Clamp(Div(t * h, d), 1, h);
  const int64_t c = Clamp(Div(t * w, d), 1, w);
  switch (sub) {
    case 0: return y < m ? Source{true, x, int(h - m + y)} : Source{false, x, int(y - m)};
    case 1: return y >= h - m ? Source{true, x, int(y - (h - m))} : Source{false, x, int(y + m)};
    case 2: return x < c ? Source{true, int(w - c + x), y} : Source{false, int(x - c), y};
    default: return x >= w - c ? Source{true, int(x - (w - c)), y} : Source{false, int(x + c), y};
  }
}

template <typename Map>
Frame Compose(const Frame& A, const Frame& B, int w, int h, Map map) {
  Frame out(A.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Source s = map(x, y);
      const Frame& from = s.fromB ? B : A;
      std::memcpy(&out[(size_t(y) * w + x) * 4], &from[(size_t(s.sy) * w + s.sx) * 4], 4);
    }
  return out;
}

// The cross-fade's blend of one colour byte (unsigned 32-bit arithmetic).
inline uint8_t BlendByte(uint8_t d, uint8_t s, uint32_t a) {
  const uint8_t wrapped = uint8_t(uint32_t(d) + (uint32_t(s) - uint32_t(d)) * a / 255u);
  return s < d && (wrapped > d || wrapped < s) ? d : wrapped;  // never past the destination
}

inline uint8_t AddSat(uint8_t v, int level) { return uint8_t(std::min(255, v + level)); }

// The fire's heat map, stepped as the transition steps it, from the same
// pseudo-random sequence.
struct HeatModel {
  int w;
  std::vector<int> cell;
  explicit HeatModel(int width) : w(width), cell(size_t(64) * width, 0) {
    for (int i = 0; i < 10; ++i) Step();
  }
  int& at(int y, int x) { return cell[size_t(y) * w + x]; }
  void Step() {
    for (int x = 0; x < w; ++x) {
      const double r = std::rand();
      const int k = int(r / 2147483648.0 * 16) + 1;
      at(63, x) = k > 9 ? 255 : 0;
    }
    for (int y = 62; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        int s;
        if (x == 0) s = (at(y + 1, 0) + at(y, 0) + at(y + 1, 1)) / 3;
        else if (x == w - 1) s = (at(y + 1, w - 1) + at(y + 1, w - 2) + at(y, w - 1)) / 3;
        else s = (at(y + 1, x - 1) + at(y + 1, x) + at(y + 1, x + 1) + at(y, x)) / 4;
        at(y, x) = s > 1 ? s - 1 : s;
      }
  }
};

// The palette as its table gives it: blue, green, red, weight.
inline void PaletteEntry(int v, int out[4]) {
  const int i = v % 32;
  const int rows[8][3] = {{2 * i, 0, 0},     {64 - 2 * i, 0, 8 * i}, {0, 8 * i, 255},        {4 * i, 255, 255},
                          {64 + 4 * i, 255, 255}, {128 + 4 * i, 255, 255}, {192 + i, 255, 255}, {224 + i, 255, 255}};
  const int* e = rows[v / 32];
  out[0] = e[0];
  out[1] = e[1];
  out[2] = e[2];
  out[3] = std::min(e[0] + e[1] + e[2], 255);
}

// One fire frame: reveal B beyond the edge, then paint the flames above it.
inline Frame FireFrame(const Frame& A, const Frame& B, int w, int h, int sub, int64_t t, int64_t d, HeatModel& heat) {
  heat.Step();
  Frame out = A;
  int64_t edge;
  if (sub == 0) {
    edge = std::min<int64_t>((d - t) * h * 5 / (4 * d), h - 1);
    for (int64_t y = edge; y < h; ++y) std::memcpy(&out[size_t(y) * w * 4], &B[size_t(y) * w * 4], size_t(w) * 4);
  } else {
    edge = std::min<int64_t>(t * h / d, h - 1);
    for (int64_t y = 0; y < edge; ++y) std::memcpy(&out[size_t(y) * w * 4], &B[size_t(y) * w * 4], size_t(w) * 4);
  }
  for (int64_t k = 1; k <= std::min<int64_t>(edge, 64); ++k)
    for (int x = 0; x < w; ++x) {
      int P[4];
      PaletteEntry(heat.at(int(64 - k), x), P);
      uint8_t* p = &out[(size_t(edge - k) * w + x) * 4];
      if (P[3] == 0) continue;
      if (P[3] == 255) {
        for (int c = 0; c < 4; ++c) p[c] = uint8_t(P[c]);
        continue;
      }
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] + (P[c] - p[c]) * P[3] / 255);
    }
  return out;
}

}  // namespace transitiontest
