// Frames and instances for the effects tests, through the exported interface.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "FxBank.h"

// Holds a picture as packed rows of four bytes per pixel, blue, green, red and alpha, and wraps
// the exported interface for the tests. NewEffect hands out an instance that destroys itself at
// the end of its scope, Args fills an argument block, and Set and Proc pass their data on and
// return the interface's result code. Proc works directly on the frame's buffer.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> data;

  Frame(int w, int h) : width(w), height(h), data(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* px(int x, int y) { return data.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* px(int x, int y) const { return data.data() + (static_cast<size_t>(y) * width + x) * 4; }
  void Fill(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    for (size_t i = 0; i < data.size(); i += 4) {
      data[i] = b; data[i + 1] = g; data[i + 2] = r; data[i + 3] = a;
    }
  }
  void Random(uint32_t seed) {
    std::mt19937 gen(seed);
    for (auto& v : data) v = static_cast<uint8_t>(gen() & 0xFF);
  }
  // A smooth picture: gradients, alpha varying too.
  void Gradient() {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t* p = px(x, y);
        // The max keeps the divisor at 1 or more when an axis has a single pixel.
        p[0] = static_cast<uint8_t>(x * 255 / std::max(width - 1, 1));
        p[1] = static_cast<uint8_t>(y * 255 / std::max(height - 1, 1));
        p[2] = static_cast<uint8_t>((x + y) * 127 / std::max(width + height - 2, 1));
        p[3] = static_cast<uint8_t>(100 + (x * 3 + y) % 50);
      }
  }
};

struct InstanceDeleter {
  void operator()(void* p) const { FxBank_Destory(p); }
};
using Instance = std::unique_ptr<void, InstanceDeleter>;

inline Instance NewEffect(int id) { return Instance(FxBank_NewInstance(id)); }

inline EffectArgs Args(std::initializer_list<int32_t> values, int32_t rest = 0) {
  EffectArgs a;
  // Fills the whole array first, so entries beyond the given values equal rest. The list must not
  // be longer than arg.
  for (auto& v : a.arg) v = rest;
  int i = 0;
  for (int32_t v : values) a.arg[i++] = v;
  return a;
}

inline int Set(const Instance& fx, std::initializer_list<int32_t> values) {
  EffectArgs a = Args(values);
  return FxBank_SetEffectArgs(fx.get(), &a);
}

inline int Proc(const Instance& fx, Frame& f) { return FxBank_Proc(fx.get(), f.data.data(), f.width, f.height); }
