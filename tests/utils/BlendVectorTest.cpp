// The overlay blend against the byte-at-a-time reference: every destination,
// source and alpha value, and every start offset and length the vector loop
// and its tail can meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "ScalarPixelReference.h"
#include "Utils.h"

namespace {

std::vector<unsigned char> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<unsigned char> v(n);
  for (auto& b : v) b = static_cast<unsigned char>(gen() & 0xFF);
  return v;
}

TEST(BlendVector, EveryValueMatchesTheReference) {
  // For each alpha, all 65536 (destination, source) pairs, one per pixel; the
  // colour channels are rotated so each channel sees every pair.
  std::vector<unsigned char> dst(65536 * 4), src(65536 * 4);
  for (int a = 0; a < 256; ++a) {
    for (int i = 0; i < 65536; ++i) {
      const int d = i & 0xFF, s = i >> 8;
      for (int c = 0; c < 3; ++c) {
        dst[4 * i + c] = static_cast<unsigned char>((d + 85 * c) & 0xFF);
        src[4 * i + c] = static_cast<unsigned char>((s + 85 * c) & 0xFF);
      }
      dst[4 * i + 3] = static_cast<unsigned char>(i * 7);
      src[4 * i + 3] = static_cast<unsigned char>(a);
    }
    std::vector<unsigned char> expected = dst;
    pixelref::Blend(expected.data(), src.data(), static_cast<int>(src.size()));
    bend_32bpp_full(dst.data(), src.data(), static_cast<int>(src.size()));
    ASSERT_EQ(dst, expected) << "alpha " << a;
  }
}

TEST(BlendVector, EveryResultLiesBetweenDestinationAndSource) {
  // White under a source one level darker at alpha 1 once wrapped to black.
  unsigned char white[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  const unsigned char nearWhite[8] = {254, 254, 254, 1, 254, 254, 254, 1};
  bend_32bpp_full(white, nearWhite, 8);
  for (int c : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(white[c], 255) << "channel " << c;

  std::vector<unsigned char> dst(65536 * 4), src(65536 * 4);
  for (int a = 1; a < 255; ++a) {
    for (int i = 0; i < 65536; ++i) {
      for (int c = 0; c < 3; ++c) {
        dst[4 * i + c] = static_cast<unsigned char>(i & 0xFF);
        src[4 * i + c] = static_cast<unsigned char>(i >> 8);
      }
      dst[4 * i + 3] = 255;
      src[4 * i + 3] = static_cast<unsigned char>(a);
    }
    bend_32bpp_full(dst.data(), src.data(), static_cast<int>(dst.size()));
    for (int i = 0; i < 65536; ++i) {
      const int d = i & 0xFF, s = i >> 8, r = dst[4 * i];
      ASSERT_LE(std::min(d, s), r) << "d " << d << " s " << s << " alpha " << a;
      ASSERT_LE(r, std::max(d, s)) << "d " << d << " s " << s << " alpha " << a;
    }
  }
}

TEST(BlendVector, OffsetsLengthsAndMixedAlpha) {
  // Pixels with alpha 0, 255 and in between side by side, so groups of four
  // mix the quick cases with the blended one; frames starting off alignment;
  // lengths around the group size, and byte counts that are not whole pixels.
  std::vector<unsigned char> src = RandomBytes(4 * 64 + 16, 11);
  for (size_t i = 3; i < src.size(); i += 4) {
    const int pick = static_cast<int>(i / 4) % 5;
    if (pick == 0) src[i] = 0;
    if (pick == 1) src[i] = 255;
  }
  const std::vector<unsigned char> base = RandomBytes(4 * 64 + 16, 12);
  for (int offset = 0; offset < 4; ++offset)
    for (int bytes : {0, 3, 4, 5, 8, 12, 15, 16, 17, 20, 28, 31, 32, 36, 60, 64, 68, 4 * 63 + 2, 4 * 64}) {
      std::vector<unsigned char> dst = base, expected = base;
      pixelref::Blend(expected.data() + offset, src.data() + 3 - offset, bytes);
      bend_32bpp_full(dst.data() + offset, src.data() + 3 - offset, bytes);
      EXPECT_EQ(dst, expected) << "offset " << offset << ", bytes " << bytes;
    }
}

}  // namespace
