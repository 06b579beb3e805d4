// The filter-based effects through the exported interface.
#include <gtest/gtest.h>

#include <cmath>

#include "FxFrame.h"

namespace {

// Runs effects picked by numeric id over small made-up frames and compares the bytes with
// hand-worked numbers, a formula or a copy of the source. A test creates an instance, may set
// arguments, processes the frame and reads pixels back; 0 from Set and Proc means success.
// Processing overwrites the frame, so tests that need the input copy it first. Bytes 0 to 2 of a
// pixel are colours and byte 3 is alpha, and random frames are seeded so that each run gets the
// same input.
Frame Flat(int w, int h, uint8_t v, uint8_t alpha = 255) {
  Frame f(w, h);
  f.Fill(v, v, v, alpha);
  return f;
}

TEST(Box, MaskOfOneLeavesTheFrameAndTenKeepsFlatAreas) {
  Instance fx = NewEffect(1001);
  Frame f(33, 17);
  f.Random(1);
  const Frame src = f;
  ASSERT_EQ(Set(fx, {1}), 0);
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.data, src.data);
  ASSERT_EQ(Set(fx, {10}), 0);
  // The whole frame is compared, so an average that came out darker at the borders would fail here
  // too.
  Frame flat = Flat(33, 17, 123, 9);
  ASSERT_EQ(Proc(fx, flat), 0);
  EXPECT_EQ(flat.data, Flat(33, 17, 123, 9).data);
}

TEST(Linear, CentreWeightsEightAndTwo) {
  // Background 10 with one pixel of 20.
  struct Case {
    int c, centre, neighbour;
  };
  // c = 8: 8*20 - 8*10 = 80 at the centre; 8*10 - 7*10 - 20 = -10 -> 0 beside it.
  // c = 2: (2*20 - 80) / -6 = 6.67 -> 7; (2*10 - 70 - 20) / -6 = 11.67 -> 12.
  for (Case c : {Case{8, 80, 0}, Case{2, 7, 12}}) {
    SCOPED_TRACE(c.c);
    Instance fx = NewEffect(1012);
    ASSERT_EQ(Set(fx, {c.c}), 0);
    Frame f = Flat(7, 7, 10, 50);
    std::fill_n(f.px(3, 3), 3, 20);
    ASSERT_EQ(Proc(fx, f), 0);
    EXPECT_EQ(f.px(3, 3)[0], c.centre);
    EXPECT_EQ(f.px(2, 3)[1], c.neighbour);
    EXPECT_EQ(f.px(4, 4)[2], c.neighbour);
    // With all nine pixels at 10, c = 8 gives 80 - 80 = 0, while c = 2 gives (20 - 80) / -6 = 10
    // and keeps the area.
    EXPECT_EQ(f.px(0, 0)[0], c.c == 8 ? 0 : 10) << "flat area";
    EXPECT_EQ(f.px(3, 3)[3], 50);
  }
}

TEST(Mirror, TwoPixelFlipSwapsColoursAndKeepsAlpha) {
  Instance fx = NewEffect(1014);  // left to right
  Frame f(2, 1);
  const uint8_t a[4] = {1, 2, 3, 100}, b[4] = {4, 5, 6, 200};
  std::copy_n(a, 4, f.px(0, 0));
  std::copy_n(b, 4, f.px(1, 0));
  ASSERT_EQ(Proc(fx, f), 0);
  const std::vector<uint8_t> expected = {4, 5, 6, 100, 1, 2, 3, 200};
  EXPECT_EQ(f.data, expected);
}

TEST(Mirror, VerticalIdFlipsTopToBottom) {
  Instance fx = NewEffect(1015);
  Frame f(1, 3);
  for (int y = 0; y < 3; ++y) f.px(0, y)[0] = static_cast<uint8_t>(y + 1);
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.px(0, 0)[0], 3);
  EXPECT_EQ(f.px(0, 2)[0], 1);
}

TEST(Rotate, QuarterTurnCounterClockwiseOnASquare) {
  Instance fx = NewEffect(1018);
  Frame f(16, 16);
  f.Random(5);
  for (size_t i = 3; i < f.data.size(); i += 4) f.data[i] = 42;
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  // dst(x, y) = src(c - (y - c), c + (x - c)) about c = 8.
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 15; ++x) {
      // With c = 8, dst(3, 5) takes src(16 - 5, 3) = src(11, 3). Row 0 would need column 16, which
      // is outside the frame, so both loops start at 1.
      const int sx = 16 - y, sy = x;
      if (sx > 15) continue;
      for (int c = 0; c < 3; ++c) ASSERT_EQ(f.px(x, y)[c], src.px(sx, sy)[c]) << x << "," << y;
    }
  for (size_t i = 3; i < f.data.size(); i += 4) ASSERT_EQ(f.data[i], 42);
}

TEST(Rotate, UncoveredCornersAreBlackWithTheFramesAlpha) {
  Instance fx = NewEffect(1017);  // 60 degrees
  Frame f = Flat(40, 30, 200, 66);
  ASSERT_EQ(Proc(fx, f), 0);
  // The top left corner lies at (-20, -15) from the centre. Turned by 60 degrees it lands near
  // (-23, 10) or (3, -25), depending on the direction, and either is outside a 40 x 30 frame, so
  // there is no source pixel to take.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{39, 0}, std::pair{0, 29}, std::pair{39, 29}}) {
    EXPECT_EQ(f.px(x, y)[0], 0);
    EXPECT_EQ(f.px(x, y)[2], 0);
    EXPECT_EQ(f.px(x, y)[3], 66);
  }
  EXPECT_EQ(f.px(20, 15)[1], 200);
}

TEST(AllEffects, OnlyTheRankFiltersAndMapsChangeAlpha) {
  for (int i = 0; i < FxBank_AllEffectCount(); ++i) {
    const int id = FxBank_EffectID(i);
    SCOPED_TRACE(id);
    Instance fx = NewEffect(id);
    Frame f(21, 13);
    f.Random(static_cast<uint32_t>(id));
    const Frame src = f;
    ASSERT_EQ(Proc(fx, f), 0);
    const bool rank = id == 1003 || id == 1006 || id == 1007 || id == 1056;
    const bool map = id >= 1050 && id <= 1054;
    bool alphaKept = true, opaque = true;
    // Random alpha is needed here: a constant one would come through a rank filter unchanged and
    // hide the difference. Maps must write 255 everywhere, while a rank filter passes as soon as
    // one alpha byte differs.
    for (size_t k = 3; k < f.data.size(); k += 4) {
      alphaKept = alphaKept && f.data[k] == src.data[k];
      opaque = opaque && f.data[k] == 255;
    }
    if (map)
      EXPECT_TRUE(opaque);
    else if (rank)
      EXPECT_FALSE(alphaKept);
    else
      EXPECT_TRUE(alphaKept);
  }
}

TEST(RankEffects, MinimumAndMaximumSpreadOverTheMask) {
  Frame f = Flat(9, 9, 100, 100);
  // Alpha is cleared along with the colours, because the minimum is expected to spread in byte 3
  // just as in byte 0.
  std::fill_n(f.px(4, 4), 4, 0);
  Frame g = f;
  Instance mn = NewEffect(1003), mx = NewEffect(1056);  // k = 3, k = 3
  ASSERT_EQ(Proc(mn, f), 0);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool near = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
      ASSERT_EQ(f.px(x, y)[0], near ? 0 : 100);
      ASSERT_EQ(f.px(x, y)[3], near ? 0 : 100);
    }
  ASSERT_EQ(Proc(mx, g), 0);
  EXPECT_EQ(g.px(4, 4)[0], 100);
}

TEST(RankEffects, NewMaskSizeChangesTheNextFrame) {
  Instance fx = NewEffect(1056);
  Frame a(30, 20);
  a.Random(6);
  Frame b = a;
  ASSERT_EQ(Proc(fx, a), 0);
  // b is a copy of a from before processing, so the results can differ only if the instance takes
  // up the new size after it has already run once.
  ASSERT_EQ(Set(fx, {7}), 0);
  ASSERT_EQ(Proc(fx, b), 0);
  EXPECT_NE(a.data, b.data);
}

TEST(Brightness, RefusesOutOfRangeLevels) {
  Instance fx = NewEffect(1013);
  EXPECT_EQ(Set(fx, {300}), -1);
  EXPECT_EQ(Set(fx, {-256}), -1);
  EffectArgs got = Args({});
  FxBank_GetEffectArgs(fx.get(), &got);
  // The two refused calls must leave the stored default of -50 alone. The limit itself, -255, is
  // accepted below.
  EXPECT_EQ(got.arg[0], -50);
  EXPECT_EQ(Set(fx, {-255}), 0);
  Frame f = Flat(3, 3, 250, 7);
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.data, Flat(3, 3, 0, 7).data);
}

double Bt709(double r) { return r < 0.018 ? 4.5 * r : 1.099 * std::pow(r, 0.45) - 0.099; }
// The forward curve is linear below 0.018 and reaches about 4.5 * 0.018 = 0.081 there, which is
// why the inverse changes branch at 0.0812.
double Bt709Inverse(double r) { return r < 0.0812 ? r / 4.5 : std::pow((r + 0.099) / 1.099, 1 / 0.45); }

TEST(Gamma, StepsOfTheBt709Correction) {
  for (int steps : {1, 2, -1, -2}) {
    SCOPED_TRACE(steps);
    Instance fx = NewEffect(1009);
    ASSERT_EQ(Set(fx, {steps}), 0);
    Frame f(256, 1);
    // One row holds each byte value once, in all four channels, so a single run covers the full
    // range and also shows that alpha is not corrected.
    for (int v = 0; v < 256; ++v) std::fill_n(f.px(v, 0), 4, static_cast<uint8_t>(v));
    ASSERT_EQ(Proc(fx, f), 0);
    for (int v = 0; v < 256; ++v) {
      // Each step works on 8-bit values, so round between steps.
      double x = v;
      for (int i = 0; i < std::abs(steps); ++i)
        x = std::round((steps > 0 ? Bt709(x / 255) : Bt709Inverse(x / 255)) * 255);
      EXPECT_NEAR(f.px(v, 0)[0], x, 1.0) << v;
      EXPECT_EQ(f.px(v, 0)[3], v);
    }
  }
  Instance none = NewEffect(1009);
  Set(none, {0});
  Frame f(4, 4);
  f.Random(3);
  const Frame src = f;
  ASSERT_EQ(Proc(none, f), 0);
  EXPECT_EQ(f.data, src.data);
}

TEST(ColorMatrix, SixteenPassesAreSixteenSinglePasses) {
  Instance many = NewEffect(1004), once = NewEffect(1004);
  Set(many, {16});
  Set(once, {1});
  Frame a(8, 8);
  a.Random(7);
  Frame b = a;
  ASSERT_EQ(Proc(many, a), 0);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(Proc(once, b), 0);
  // Byte equality holds only if the passes inside one call round and clamp to 8 bits just as
  // separate calls do.
  EXPECT_EQ(a.data, b.data);
}

TEST(Noise, ConsecutiveFramesDiffer) {
  Instance fx = NewEffect(1055);
  Frame a = Flat(16, 16, 128), b = Flat(16, 16, 128);
  ASSERT_EQ(Proc(fx, a), 0);
  ASSERT_EQ(Proc(fx, b), 0);
  EXPECT_NE(a.data, b.data);
  EXPECT_NE(a.data, Flat(16, 16, 128).data);
}

TEST(Wiener, DefaultLevelsAboveOneLeaveTheFrame) {
  Instance fx = NewEffect(1058);  // 3, 5, 5, 5
  Frame f(20, 10);
  f.Random(8);
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.data, src.data);
}

TEST(Wiener, EachFrameIsFilteredAfresh) {
  Instance fx = NewEffect(1058);
  ASSERT_EQ(Set(fx, {5, 0, 0, 0}), 0);
  Frame a(24, 16), b(24, 16);
  a.Random(9);
  b.Random(10);
  Frame expectB = b;
  {
    Instance fresh = NewEffect(1058);
    Set(fresh, {5, 0, 0, 0});
    ASSERT_EQ(Proc(fresh, expectB), 0);
  }
  ASSERT_EQ(Proc(fx, a), 0);
  ASSERT_EQ(Proc(fx, b), 0);
  // fx has already filtered a when it gets b, whereas the fresh instance has seen nothing else.
  // Equal results mean that nothing of a carries over.
  EXPECT_EQ(b.data, expectB.data);
  Frame flat = Flat(24, 16, 77);
  ASSERT_EQ(Proc(fx, flat), 0);
  EXPECT_EQ(flat.data, Flat(24, 16, 77).data);
}

TEST(Median, RemovesASinglePixel) {
  Instance fx = NewEffect(1057);  // k = 7
  Frame f = Flat(15, 15, 60, 3);
  // The odd pixel is one of at most 49 values under a 7 x 7 mask, so it can never be the middle
  // one.
  std::fill_n(f.px(7, 7), 3, 255);
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.data, Flat(15, 15, 60, 3).data);
}

TEST(Smoothing, LowPassGaussAndEdgeOperators) {
  // De-noise: a pixel of 90 on 0 spreads as 10 over its 3 x 3 neighbourhood.
  Instance lp = NewEffect(1067);
  Frame f = Flat(7, 7, 0);
  std::fill_n(f.px(3, 3), 3, 90);
  ASSERT_EQ(Proc(lp, f), 0);
  EXPECT_EQ(f.px(2, 2)[0], 10);
  EXPECT_EQ(f.px(3, 3)[0], 10);
  EXPECT_EQ(f.px(5, 5)[0], 0);

  // Guess 3 x 3: centre weight 4 / 16.
  Instance g = NewEffect(1011);
  Frame h = Flat(7, 7, 0);
  std::fill_n(h.px(3, 3), 3, 160);
  ASSERT_EQ(Proc(g, h), 0);
  EXPECT_EQ(h.px(3, 3)[0], 40);
  EXPECT_EQ(h.px(2, 2)[0], 10);

  // Edge detect operator 0 (Prewitt horizontal edge): bright below responds.
  Instance e = NewEffect(1008);
  Frame s(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) std::fill_n(s.px(x, y), 3, y >= 4 ? 60 : 0);
  ASSERT_EQ(Proc(e, s), 0);
  // Row 3 sees three pixels of 60 below and three of 0 above, so the response is 3 * 60 - 0 = 180.
  // Row 0 is far from the step and stays 0.
  EXPECT_EQ(s.px(4, 3)[0], 180);
  EXPECT_EQ(s.px(4, 0)[0], 0);
}

TEST(Canny, StepEdgeGivesOneWhiteLine) {
  Instance fx = NewEffect(1002);
  Frame f(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      std::fill_n(f.px(x, y), 3, x < 20 ? 30 : 220);
      f.px(x, y)[3] = 5;
    }
  ASSERT_EQ(Proc(fx, f), 0);
  int line = -1;
  for (int x = 17; x <= 22; ++x)
    if (f.px(x, 15)[0] == 255) line = x;
  ASSERT_TRUE(line == 19 || line == 20) << line;
  int differing = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // Counts pixels whose whiteness disagrees with being on the line, in either direction. A
      // second white column would add 30, far beyond the two allowed.
      differing += (f.px(x, y)[1] == 255) != (x == line);
      ASSERT_EQ(f.px(x, y)[3], 5);
    }
  EXPECT_LE(differing, 2);
}

TEST(FilmMono, NegativeOfTheGreyValue) {
  Instance fx = NewEffect(1010);
  Frame f(1, 1);
  const uint8_t p[4] = {255, 0, 0, 9};  // grey = 0.299 * 255 = 76
  std::copy_n(p, 4, f.px(0, 0));
  ASSERT_EQ(Proc(fx, f), 0);
  // 255 - 76 = 179. This ties the weight 0.299 to byte 0 of the pixel; a weight of 0.114 there
  // would give 226.
  const std::vector<uint8_t> expected = {179, 179, 179, 9};
  EXPECT_EQ(f.data, expected);
}

}  // namespace
