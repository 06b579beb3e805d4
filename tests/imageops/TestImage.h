// Small four-channel test images for the image-operations tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "ImageOps.h"

struct TestImage {
  int width = 0, height = 0;
  std::vector<uint8_t> data;

  TestImage(int w, int h, uint8_t fill = 0) : width(w), height(h), data(static_cast<size_t>(w) * h * 4, fill) {}
  int stride() const { return width * 4; }
  imgops::Size size() const { return {width, height}; }
  uint8_t* px(int x, int y) { return data.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* px(int x, int y) const { return data.data() + (static_cast<size_t>(y) * width + x) * 4; }
  void Fill(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t* p = px(x, y);
        p[0] = b; p[1] = g; p[2] = r; p[3] = a;
      }
  }
  void Random(uint32_t seed) {
    std::mt19937 gen(seed);
    for (auto& v : data) v = static_cast<uint8_t>(gen() & 0xFF);
  }
};

// A bordered copy for filters that read around the roi.
struct Bordered {
  TestImage image;
  int border;
  Bordered(const TestImage& src, int b) : image(src.width + 2 * b, src.height + 2 * b), border(b) {
    imgops::CopyReplicateBorder_8u_C4R(src.data.data(), src.stride(), src.size(), image.data.data(),
                                       image.stride(), image.size(), b, b);
  }
  const uint8_t* origin() const { return image.px(border, border); }
};

// A working buffer of `bytes` for the filters, with room to spare past its end.
inline std::vector<uint8_t> Buffer(size_t bytes) { return std::vector<uint8_t>(bytes + 64); }
