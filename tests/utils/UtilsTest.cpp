// The engine's image and audio utilities.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Utils.h"

namespace {

using Pixel = std::array<unsigned char, 4>;

struct BlendCase {
  Pixel dst, src, expected;
};

TEST(Blend, BySourceAlpha) {
  const BlendCase cases[] = {
      {{200, 200, 200, 9}, {100, 100, 100, 128}, {150, 150, 150, 9}},  // alpha 128: halfway, dst alpha kept
      {{200, 10, 0, 9}, {100, 250, 255, 255}, {100, 250, 255, 255}},   // opaque: whole pixel replaced
      {{200, 10, 0, 9}, {100, 250, 255, 0}, {200, 10, 0, 9}},          // transparent: kept
      {{255, 0, 10, 1}, {0, 255, 250, 128}, {128, 128, 130, 1}},
  };
  for (const BlendCase& c : cases) {
    Pixel d = c.dst;
    bend_32bpp_full(d.data(), c.src.data(), 4);
    EXPECT_EQ(d, c.expected);
  }
}

TEST(Blend, CountIsInBytes) {
  std::vector<unsigned char> dst(4 * 8, 0), src(4 * 8, 255);
  bend_32bpp_full(dst.data(), src.data(), 3);  // below one pixel: nothing
  EXPECT_EQ(dst[0], 0);
  bend_32bpp_full(dst.data(), src.data(), 8);  // a count of W * H covers a quarter of a W x H frame
  EXPECT_EQ(dst[7], 255);
  EXPECT_EQ(dst[8], 0);
  bend_32bpp_full(dst.data(), src.data(), 32);
  EXPECT_EQ(dst[31], 255);
  bend_32bpp_full(nullptr, src.data(), 32);
  bend_32bpp_full(dst.data(), nullptr, 32);
}

TEST(FullBack, OpaqueBlack) {
  std::vector<unsigned char> frame(3 * 2 * 4 + 4, 7);
  FullBack(frame.data(), 3, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ((Pixel{frame[4 * i], frame[4 * i + 1], frame[4 * i + 2], frame[4 * i + 3]}), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(frame[24], 7);
  FullBack(frame.data(), 0, 5);
  FullBack(frame.data(), -2, -3);  // product positive, sizes not: nothing
  EXPECT_EQ(frame[24], 7);
}

TEST(Stretch, RegionOntoRectangleLeavesTheRestUntouched) {
  std::vector<unsigned char> src(8 * 8 * 4), dst(10 * 6 * 4, 1);
  for (int i = 0; i < 64; ++i) {
    const unsigned char v = (i % 8) < 4 ? 40 : 200;  // left half dark
    const unsigned char px[4] = {v, v, v, 255};
    std::memcpy(&src[4 * i], px, 4);
  }
  void* buf = GetStretchBuffer(2, 1, 4, 4, 0, 0, 4, 4);
  ASSERT_NE(buf, nullptr);
  // The dark 4 x 4 corner of the source onto a 4 x 4 rectangle at (2, 1).
  StretchBuffer(dst.data(), 10, 6, 2, 1, 4, 4, src.data(), 8, 8, 0, 0, 4, 4, buf);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 5;
      EXPECT_EQ(dst[(y * 10 + x) * 4], inside ? 40 : 1) << x << "," << y;
    }
  // A region reaching outside the source changes nothing.
  std::vector<unsigned char> before = dst;
  StretchBuffer(dst.data(), 10, 6, 0, 0, 4, 4, src.data(), 8, 8, 6, 6, 4, 4, buf);
  EXPECT_EQ(dst, before);
  // A rectangle wider than the buffer was made for is refused too.
  StretchBuffer(dst.data(), 10, 6, 0, 0, 10, 6, src.data(), 8, 8, 0, 0, 4, 4, buf);
  EXPECT_EQ(dst, before);
  FreeStretchBuffer(buf);
  FreeStretchBuffer(nullptr);
}

std::vector<unsigned char> Pcm(std::initializer_list<int16_t> samples) {
  std::vector<unsigned char> out(samples.size() * 2);
  std::memcpy(out.data(), std::data(samples), out.size());
  return out;
}
int16_t Sample(const std::vector<unsigned char>& pcm, size_t i) {
  int16_t v;
  std::memcpy(&v, &pcm[2 * i], 2);
  return v;
}

TEST(Audio, MixSaturates) {
  auto a = Pcm({30000, -30000, 100, 5});
  const auto b = Pcm({10000, -10000, -300, 5});
  AudioConbine(a.data(), b.data(), 8, 1, 16);  // the channel count is not consulted
  EXPECT_EQ(Sample(a, 0), 32767);
  EXPECT_EQ(Sample(a, 1), -32768);
  EXPECT_EQ(Sample(a, 2), -200);
  EXPECT_EQ(Sample(a, 3), 10);
  auto c = Pcm({1, 2});
  AudioConbine(c.data(), b.data(), 4, 2, 8);
  EXPECT_EQ(c, Pcm({1, 2}));
}

TEST(Audio, VolumeTruncatesTowardZeroAndSaturates) {
  auto pcm = Pcm({1001, -1001, 20000, -20000});
  AudioVolumeAjust(pcm.data(), 4, 2, 16, 50);  // the first two samples only
  EXPECT_EQ(Sample(pcm, 0), 500);
  EXPECT_EQ(Sample(pcm, 1), -500);
  EXPECT_EQ(Sample(pcm, 2), 20000);
  AudioVolumeAjust(pcm.data(), 8, 2, 16, 200);
  EXPECT_EQ(Sample(pcm, 2), 32767);
  EXPECT_EQ(Sample(pcm, 3), -32768);

  auto mono = Pcm({1001});
  AudioVolumeAjust(mono.data(), 2, 1, 16, 50);
  EXPECT_EQ(Sample(mono, 0), 1001);
  AudioVolumeAjust(mono.data(), 2, 2, 8, 50);
  EXPECT_EQ(Sample(mono, 0), 1001);
}

TEST(Audio, VolumeWithRatio) {
  auto pcm = Pcm({1000, -999});
  AudioVolumeAjust2(pcm.data(), 4, 2, 16, 50, 3, 2);  // * 150 / 200
  EXPECT_EQ(Sample(pcm, 0), 750);
  EXPECT_EQ(Sample(pcm, 1), -749);
  AudioVolumeAjust2(pcm.data(), 4, 2, 16, 50, 3, 0);  // no ratio: unchanged
  EXPECT_EQ(Sample(pcm, 0), 750);
}

}  // namespace
