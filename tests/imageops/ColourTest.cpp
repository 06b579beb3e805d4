// Colour operations: grey weights, BT.709 gamma, colour twist, constants,
// Gaussian noise.
#include <gtest/gtest.h>

#include <cmath>

#include "TestImage.h"

namespace {

TEST(Grey, PublishedWeightsOnBlueGreenRedOrderRounded) {
  TestImage src(4, 1);
  // The first three pixels isolate one weight each. The fourth mixes them: 2.99 + 117.4 + 10.26 =
  // 130.65 must give 131, which truncation would miss.
  const uint8_t px[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 200, 90}};
  for (int i = 0; i < 4; ++i) std::copy_n(px[i], 3, src.px(i, 0));
  uint8_t gray[4];
  imgops::ColorToGray_8u_AC4C1R(src.data.data(), src.stride(), gray, 4, imgops::Size{4, 1});
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(gray[i], std::lround(0.299 * px[i][0] + 0.587 * px[i][1] + 0.114 * px[i][2]));
}

// Takes and returns values from 0 to 1. The straight part and the power part meet near r = 0.018,
// where both give about 0.081; the inverse below switches branches at about that result.
double Bt709(double r) { return r < 0.018 ? 4.5 * r : 1.099 * std::pow(r, 0.45) - 0.099; }
double Bt709Inverse(double r) { return r < 0.0812 ? r / 4.5 : std::pow((r + 0.099) / 1.099, 1 / 0.45); }

TEST(Gamma, ForwardAndInverseFollowTheBt709Formulas) {
  // One pixel for each byte value, so a single call covers the whole input range.
  TestImage img(256, 1), inv(256, 1);
  for (int v = 0; v < 256; ++v) {
    std::fill_n(img.px(v, 0), 3, static_cast<uint8_t>(v));
    std::fill_n(inv.px(v, 0), 3, static_cast<uint8_t>(v));
    img.px(v, 0)[3] = inv.px(v, 0)[3] = 7;
  }
  imgops::GammaFwd_8u_AC4IR(img.data.data(), img.stride(), img.size());
  imgops::GammaInv_8u_AC4IR(inv.data.data(), inv.stride(), inv.size());
  for (int v = 0; v < 256; ++v) {
    for (int c = 0; c < 3; ++c) {
      // A difference of one level is allowed for rounding.
      EXPECT_NEAR(img.px(v, 0)[c], Bt709(v / 255.0) * 255.0, 1.0) << v;
      EXPECT_NEAR(inv.px(v, 0)[c], Bt709Inverse(v / 255.0) * 255.0, 1.0) << v;
    }
    EXPECT_EQ(img.px(v, 0)[3], 7);
  }
  // The ends must be exact, because the tolerance above would let 1 pass for black and 254 for
  // white.
  EXPECT_EQ(img.px(0, 0)[0], 0);
  EXPECT_EQ(img.px(255, 0)[0], 255);
}

TEST(ColourTwist, WeightsOffsetsRoundingAndSaturation) {
  TestImage img(2, 1);
  const uint8_t a[4] = {100, 50, 10, 200}, b[4] = {250, 250, 250, 1};
  std::copy_n(a, 4, img.px(0, 0));
  std::copy_n(b, 4, img.px(1, 0));
  // Each row makes one output channel from three weights and an offset. Row 2 reads channel 0
  // after row 0 has been worked out, so all rows must use the old pixel: 2 * 100 = 200, where the
  // new value 65 would give 130.
  const float twist[3][4] = {{0.5f, 0.25f, 0.25f, 0.4f}, {0, 1, 0, -60.0f}, {2, 0, 0, 0}};
  imgops::ColorTwist32f_8u_AC4IR(img.data.data(), img.stride(), img.size(), twist);
  EXPECT_EQ(img.px(0, 0)[0], 65);   // 50 + 12.5 + 2.5 + 0.4 = 65.4
  EXPECT_EQ(img.px(0, 0)[1], 0);    // 50 - 60 saturates
  EXPECT_EQ(img.px(0, 0)[2], 200);
  EXPECT_EQ(img.px(0, 0)[3], 200);
  EXPECT_EQ(img.px(1, 0)[2], 255);  // 500 saturates
}

TEST(Constants, AddAndSubtractSaturate) {
  TestImage img(1, 1);
  const uint8_t p[4] = {10, 200, 250, 99};
  std::copy_n(p, 4, img.px(0, 0));
  const uint8_t add[3] = {20, 20, 20}, sub[3] = {40, 0, 255};
  imgops::AddC_8u_AC4IR(add, img.data.data(), 4, img.size());
  EXPECT_EQ(img.px(0, 0)[0], 30);
  EXPECT_EQ(img.px(0, 0)[2], 255);
  // The subtraction works on the sums just made: 30 - 40 stops at 0, 220 - 0 stays, and 255 - 255
  // is 0, since 250 + 20 was already cut to 255.
  imgops::SubC_8u_AC4IR(sub, img.data.data(), 4, img.size());
  EXPECT_EQ(img.px(0, 0)[0], 0);
  EXPECT_EQ(img.px(0, 0)[1], 220);
  EXPECT_EQ(img.px(0, 0)[2], 0);
  EXPECT_EQ(img.px(0, 0)[3], 99);
}

TEST(GaussNoise, MeanAndDeviationAndSeedAdvance) {
  TestImage img(200, 100);
  // Mid-grey keeps the noise about fifteen deviations away from 0 and 255, so saturation does not
  // distort the statistics.
  img.Fill(128, 128, 128, 5);
  uint32_t seed = 12345;
  imgops::AddRandGauss_8u_AC4IR(img.data.data(), img.stride(), img.size(), 3, 8, &seed);
  EXPECT_NE(seed, 12345u);
  double sum = 0, sum2 = 0;
  const double n = 200.0 * 100 * 3;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      for (int c = 0; c < 3; ++c) {
        sum += img.px(x, y)[c];
        sum2 += img.px(x, y)[c] * double(img.px(x, y)[c]);
      }
      ASSERT_EQ(img.px(x, y)[3], 5);
    }
  // The deviation is the root of the mean square less the squared mean. With 60000 samples the
  // mean's standard error is about 8 / 245 = 0.03, so 0.3 is a wide margin.
  const double mean = sum / n, sd = std::sqrt(sum2 / n - mean * mean);
  EXPECT_NEAR(mean, 131.0, 0.3);
  EXPECT_NEAR(sd, 8.0, 0.3);

  // The advanced seed gives other noise.
  TestImage a(16, 16), b(16, 16);
  a.Fill(128, 128, 128, 255);
  b = a;
  uint32_t s1 = 99;
  imgops::AddRandGauss_8u_AC4IR(a.data.data(), a.stride(), a.size(), 0, 8, &s1);
  // Both calls start from equal images and share s1. The second continues from the seed the first
  // one left, so equal results would mean the seed was not advanced.
  imgops::AddRandGauss_8u_AC4IR(b.data.data(), b.stride(), b.size(), 0, 8, &s1);
  EXPECT_NE(a.data, b.data);
}

}  // namespace
