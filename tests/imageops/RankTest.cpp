// Rank and morphology filters against brute force, the Wiener filter by its
// properties, and Canny on a clean step edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestImage.h"

namespace {

// Brute-force rank over the mask with replicated border.
template <class Pick>
uint8_t RankAt(const TestImage& src, int x, int y, int c, imgops::Mask m, Pick pick) {
  // Clamping each coordinate repeats the border pixels: with anchorX 1, x = 0 and j = 0 ask for
  // column -1 and get column 0. Repeated pixels count once for each mask position that reaches
  // them.
  std::vector<uint8_t> v;
  for (int i = 0; i < m.height; ++i)
    for (int j = 0; j < m.width; ++j) {
      const int sx = std::clamp(x - m.anchorX + j, 0, src.width - 1);
      const int sy = std::clamp(y - m.anchorY + i, 0, src.height - 1);
      v.push_back(src.px(sx, sy)[c]);
    }
  // The picker gets the list by reference and may reorder it, as the median does by sorting.
  return pick(v);
}

TEST(RankFilters, MinMaxErodeDilateMatchBruteForceOnAllFourChannels) {
  // A single pixel, a column and a row, the last two shorter than the mask of 10, so that one
  // window can run over both ends at once; then an ordinary frame.
  const imgops::Size sizes[] = {{1, 1}, {1, 7}, {9, 1}, {33, 17}};
  for (imgops::Size s : sizes) {
    TestImage src(s.width, s.height);
    src.Random(static_cast<uint32_t>(s.width * 31 + s.height));
    for (int k : {2, 3, 4, 10}) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " k=" << k);
      const imgops::Mask m = imgops::SquareMask(k);
      TestImage mn(s.width, s.height), mx(s.width, s.height), er(s.width, s.height), di(s.width, s.height);
      // The four filters run one after the other and share the buffer, so it takes the larger of
      // the two sizes.
      auto buf = Buffer(std::max(imgops::FilterMinMaxBufferSize(s, m), imgops::MorphBufferSize(s, m)));
      // With every element set, erosion is the plain minimum and dilation the plain maximum, which
      // is why they are compared with mn and mx below.
      const std::vector<uint8_t> element(k * k, 1);
      // These filters get the source without a border and must replicate its edges themselves,
      // while the median and Wiener tests pass a pointer into a bordered copy.
      imgops::FilterMin_8u_C4R(src.data.data(), src.stride(), mn.data.data(), mn.stride(), s, m, buf.data());
      imgops::FilterMax_8u_C4R(src.data.data(), src.stride(), mx.data.data(), mx.stride(), s, m, buf.data());
      imgops::Erode_8u_C4R(src.data.data(), src.stride(), er.data.data(), er.stride(), s, element.data(), m, buf.data());
      imgops::Dilate_8u_C4R(src.data.data(), src.stride(), di.data.data(), di.stride(), s, element.data(), m, buf.data());
      auto lo = [](std::vector<uint8_t>& v) { return *std::min_element(v.begin(), v.end()); };
      auto hi = [](std::vector<uint8_t>& v) { return *std::max_element(v.begin(), v.end()); };
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
          for (int c = 0; c < 4; ++c) {
            ASSERT_EQ(mn.px(x, y)[c], RankAt(src, x, y, c, m, lo));
            ASSERT_EQ(mx.px(x, y)[c], RankAt(src, x, y, c, m, hi));
            ASSERT_EQ(er.px(x, y)[c], mn.px(x, y)[c]);
            ASSERT_EQ(di.px(x, y)[c], mx.px(x, y)[c]);
          }
    }
  }
}

TEST(RankFilters, SparseStructuringElement) {
  // A plus-shaped element takes the maximum over the cross only.
  TestImage src(5, 5);
  src.px(0, 0)[0] = 200;  // a corner of the 3x3 square around (1, 1)
  src.px(1, 0)[1] = 100;  // on the cross
  TestImage out(5, 5);
  const uint8_t plus[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
  auto buf = Buffer(imgops::MorphBufferSize(src.size(), imgops::SquareMask(3)));
  imgops::Dilate_8u_C4R(src.data.data(), src.stride(), out.data.data(), out.stride(), src.size(), plus,
                        imgops::SquareMask(3), buf.data());
  // The corner value 200 lies in the square around (1, 1) but off the cross, so it must not appear
  // there. Seen from (1, 0) the same pixel is the left arm of the cross, so there it must.
  EXPECT_EQ(out.px(1, 1)[0], 0);
  EXPECT_EQ(out.px(1, 1)[1], 100);
  EXPECT_EQ(out.px(1, 0)[0], 200);
}

TEST(RankFilters, MedianMatchesBruteForceAndKeepsAlpha) {
  TestImage src(23, 11);
  src.Random(7);
  for (int k : {1, 2, 3, 5, 7, 10}) {
    SCOPED_TRACE(k);
    const imgops::Mask m = imgops::SquareMask(k);
    // A mask of 10 anchored near its middle reaches at most 5 pixels to one side, which this
    // border holds.
    Bordered b(src, 5);
    TestImage out = src;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) out.px(x, y)[3] = 33;
    imgops::FilterMedian_8u_AC4R(b.origin(), b.image.stride(), out.data.data(), out.stride(), src.size(), m);
    // An even mask has no middle value; the upper of the two is expected. Four values 10, 20, 30,
    // 40 give index 2, which is 30.
    auto median = [](std::vector<uint8_t>& v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x) {
        for (int c = 0; c < 3; ++c) ASSERT_EQ(out.px(x, y)[c], RankAt(src, x, y, c, m, median)) << x << "," << y;
        ASSERT_EQ(out.px(x, y)[3], 33);
      }
  }
}

// The filtered image together with the flag the filter returned.
struct WienerRun {
  TestImage out;
  bool applied;
};
// Filters src with the same noise level for the three colours. The output starts as a copy of src,
// so a refused call and an untouched alpha both show up as equality with src.
WienerRun Wiener(const TestImage& src, int k, float noise) {
  const imgops::Mask m = imgops::SquareMask(k);
  Bordered b(src, 5);
  TestImage out = src;
  auto buf = Buffer(imgops::FilterWienerBufferSize(src.size(), m));
  const float levels[3] = {noise, noise, noise};
  const bool ok = imgops::FilterWiener_8u_AC4R(b.origin(), b.image.stride(), out.data.data(), out.stride(),
                                               src.size(), m, levels, buf.data());
  return {out, ok};
}

TEST(WienerFilter, FlatAreaStaysFlat) {
  TestImage src(20, 12);
  src.Fill(40, 120, 220, 9);
  for (float noise : {0.0f, 0.01f, 1.0f}) {
    const WienerRun r = Wiener(src, 5, noise);
    ASSERT_TRUE(r.applied);
    // Every window holds a single value, up to the edges thanks to the replicated border, so no
    // level may shift it, not even by rounding.
    EXPECT_EQ(r.out.data, src.data);
  }
}

TEST(WienerFilter, ReducesNoise) {
  TestImage clean(48, 32), noisy(48, 32);
  clean.Fill(128, 128, 128, 255);
  noisy = clean;
  std::mt19937 gen(5);
  std::normal_distribution<double> n(0.0, 12.0);
  // The noise goes into alpha as well, but error() sums over the three colours only.
  for (auto& v : noisy.data) v = static_cast<uint8_t>(std::clamp(128.0 + n(gen), 0.0, 255.0));
  auto error = [&](const TestImage& img) {
    double e = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x)
        for (int c = 0; c < 3; ++c) e += std::pow(img.px(x, y)[c] - 128.0, 2);
    return e;
  };
  // A level of 0 must reduce the noise too; it does not mean that filtering is off.
  const WienerRun estimated = Wiener(noisy, 5, 0.0f);
  const WienerRun given = Wiener(noisy, 5, 0.01f);
  // The mean of 25 independent samples has about 1/25 of their variance, so asking for half the
  // squared error leaves a wide margin.
  EXPECT_LT(error(estimated.out), error(noisy) * 0.5);
  EXPECT_LT(error(given.out), error(noisy) * 0.5);
}

TEST(WienerFilter, LevelAboveOneLeavesTheImageUnchanged) {
  TestImage src(16, 9);
  src.Random(11);
  const WienerRun r = Wiener(src, 3, 5.0f);
  EXPECT_FALSE(r.applied);
  EXPECT_EQ(r.out.data, src.data);
}

// A vertical step between columns 15 and 16 of a 32 x 24 grey image gives one
// straight edge line; count pixels that differ from that line.
TEST(CannyEdges, CleanStepEdgeGivesOneLine) {
  const imgops::Size s{32, 24};
  std::vector<uint8_t> gray(32 * 24), bordered(36 * 28), edges(32 * 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) gray[y * 32 + x] = x < 16 ? 40 : 200;
  // A 5x5 mask reaches two pixels each way, hence 36 x 28 for a 32 x 24 image. The Sobel calls
  // start two rows and two columns in, at the image's first pixel.
  imgops::CopyReplicateBorder_8u_C1R(gray.data(), 32, s, bordered.data(), 36, imgops::Size{36, 28}, 2, 2);
  std::vector<int16_t> dx(32 * 24), dy(32 * 24);
  // The output stride is in bytes: 32 values of 16 bits make 64.
  imgops::FilterSobelNegVert5x5_8u16s_C1R(bordered.data() + 2 * 36 + 2, 36, dx.data(), 64, s);
  imgops::FilterSobelHoriz5x5_8u16s_C1R(bordered.data() + 2 * 36 + 2, 36, dy.data(), 64, s);
  EXPECT_GT(dx[5 * 32 + 15], 0) << "x derivative is right minus left";
  EXPECT_EQ(dy[5 * 32 + 15], 0);
  auto buf = Buffer(imgops::CannyBufferSize(s));
  imgops::Canny_16s8u_C1R(dx.data(), 64, dy.data(), 64, edges.data(), 32, s, 600.0f, 800.0f, buf.data());
  int differing = 0, line = -1;
  for (int x = 14; x <= 17; ++x)
    if (edges[10 * 32 + x] == 255) line = x;
  // Columns 15 and 16 both have two dark columns to their left and two bright ones to their right,
  // so their derivatives tie and the line may settle on either.
  ASSERT_GE(line, 15);
  ASSERT_LE(line, 16);
  // Missing line pixels and stray ones both count as differing, out of 768.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) differing += (edges[y * 32 + x] == 255) != (x == line);
  EXPECT_LE(differing, 2);
}

TEST(CannyEdges, FlatImageHasNoEdges) {
  const imgops::Size s{8, 8};
  std::vector<int16_t> zero(64, 0);
  // Prefilled with 7, so the zeros below must have been written by the call.
  std::vector<uint8_t> edges(64, 7);
  auto buf = Buffer(imgops::CannyBufferSize(s));
  // With both thresholds at 0 a zero gradient equals them, and must still not become an edge.
  imgops::Canny_16s8u_C1R(zero.data(), 16, zero.data(), 16, edges.data(), 8, s, 0.0f, 0.0f, buf.data());
  for (uint8_t e : edges) EXPECT_EQ(e, 0);
}

}  // namespace
