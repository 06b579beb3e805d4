// The saturating colour add and subtract against the byte-at-a-time
// reference: every level, widths around the vector width, rows that start
// off alignment and strides with bytes past the pixels that must stay.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ImageOps.h"
#include "ScalarPixelReference.h"

namespace {

TEST(AddLevelVector, EveryLevelWidthAndRowStart) {
  struct Shape {
    int width, height, pad, offset;  // pad: bytes past each row; offset: first byte's misalignment
  } shapes[] = {{1, 3, 0, 0}, {3, 2, 1, 1}, {4, 2, 0, 3}, {5, 3, 7, 2}, {7, 2, 0, 1},
                {16, 2, 5, 0}, {17, 3, 3, 3}, {33, 2, 0, 2}, {406, 2, 2, 1}};
  std::mt19937 gen(3);
  for (const Shape& s : shapes) {
    const int stride = 4 * s.width + s.pad;
    std::vector<uint8_t> base(static_cast<size_t>(stride) * s.height + s.offset + 8);
    for (auto& b : base) b = static_cast<uint8_t>(gen() & 0xFF);
    // The edges of the byte range in every row as well.
    base[s.offset] = 0;
    base[s.offset + 1] = 255;
    for (int level = -255; level <= 255; ++level) {
      std::vector<uint8_t> img = base, expected = base;
      pixelref::AddLevel(expected.data() + s.offset, stride, s.width, s.height, level);
      const uint8_t v = static_cast<uint8_t>(level < 0 ? -level : level);
      const uint8_t amount[3] = {v, v, v};
      const imgops::Size roi{s.width, s.height};
      if (level >= 0)
        imgops::AddC_8u_AC4IR(amount, img.data() + s.offset, stride, roi);
      else
        imgops::SubC_8u_AC4IR(amount, img.data() + s.offset, stride, roi);
      ASSERT_EQ(img, expected) << s.width << "x" << s.height << " pad " << s.pad << " offset " << s.offset
                               << " level " << level;
    }
  }
}

TEST(AddLevelVector, ChannelsTakeTheirOwnAmounts) {
  std::vector<uint8_t> img(4 * 9, 100), expected = img;
  const uint8_t add[3] = {1, 100, 200};
  for (int i = 0; i < 9; ++i) {
    expected[4 * i] = 101;
    expected[4 * i + 1] = 200;
    expected[4 * i + 2] = 255;
  }
  imgops::AddC_8u_AC4IR(add, img.data(), 4 * 9, imgops::Size{9, 1});
  EXPECT_EQ(img, expected);
}

}  // namespace
