// The editing marks drawn into preview frames.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "EditMarks.h"

namespace {

using Pixel = std::array<uint8_t, 4>;

struct Frame {
  Frame(int w, int h, Pixel fill) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4) {
    for (size_t i = 0; i < bytes.size(); i += 4) std::copy(fill.begin(), fill.end(), bytes.begin() + i);
  }
  Pixel At(int x, int y) const {
    const uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  int width, height;
  std::vector<uint8_t> bytes;
};

const Pixel kGrey{100, 100, 100, 100};
const Pixel kOutside{(100 >> 1) + 32, (100 >> 1) + 8, (100 >> 1) + 8, 100};
const Pixel kBorder{(100 >> 1) | 128, (100 >> 1) + 8, (100 >> 1) + 8, (100 >> 1) | 128};
const Pixel kBlack{0, 0, 0, 255};
const Pixel kWhite{255, 255, 255, 255};

// Expected treatment of one pixel by the dimming around [l, r) × [t, b).
Pixel Dimmed(int x, int y, int l, int t, int r, int b) {
  const bool borderRow = (y == t - 1 || y == b) && x >= l && x <= r;
  const bool borderCol = y >= t && y < b && (x == l - 1 || x == r);
  if (borderRow || borderCol) return kBorder;
  if (x >= l && x < r && y >= t && y < b) return kGrey;
  return kOutside;
}

struct DimCase {
  int l, t, r, b;
};

class DimTest : public ::testing::TestWithParam<DimCase> {};

TEST_P(DimTest, EveryPixelIsTreatedOnce) {
  const DimCase c = GetParam();
  Frame f(40, 30, kGrey);
  rect_32bpp(f.bytes.data(), c.l, c.t, c.r, c.b, f.width, f.height);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) ASSERT_EQ(f.At(x, y), Dimmed(x, y, c.l, c.t, c.r, c.b)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Rectangles, DimTest,
                         ::testing::Values(DimCase{5, 4, 20, 15},    // inside
                                           DimCase{0, 0, 40, 30},    // whole frame: no border at all
                                           DimCase{0, 0, 10, 10},    // top 0 and left 0: no top/left border
                                           DimCase{30, 20, 40, 30},  // right = width, bottom = height
                                           DimCase{1, 1, 39, 29}));

TEST(DimTest, TopZeroLeavesNoTopBorderAndRightAtWidthNoRightBorder) {
  Frame f(40, 30, kGrey);
  rect_32bpp(f.bytes.data(), 10, 0, 40, 20, f.width, f.height);
  EXPECT_EQ(f.At(15, 0), kGrey);      // inside from the first row
  EXPECT_EQ(f.At(39, 10), kGrey);     // last column untouched
  EXPECT_EQ(f.At(9, 10), kBorder);    // left border
  EXPECT_EQ(f.At(15, 20), kBorder);   // bottom border
  EXPECT_EQ(f.At(15, 21), kOutside);  // below it
}

TEST(HandleTest, ClippedHandleKeepsItsOutlineOnTheClippedEdges) {
  Frame f(30, 30, kGrey);
  Line_Rect(f.bytes.data(), f.width, f.height, -6, -6);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      Pixel want = kGrey;
      if (x < 6 && y < 6) want = (x == 0 || y == 0 || x == 5 || y == 5) ? kBlack : kWhite;
      ASSERT_EQ(f.At(x, y), want) << x << "," << y;
    }
  }
}

TEST(HandleTest, HandleOutsideTheFrameDrawsNothing) {
  Frame f(20, 20, kGrey);
  const std::vector<uint8_t> before = f.bytes;
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-12, 0}, {20, 5}, {5, 20}, {0, -40}})
    Line_Rect(f.bytes.data(), f.width, f.height, x, y);
  EXPECT_EQ(f.bytes, before);
}

TEST(DashTest, DashPatternRunsAlongTopThenDownTheSides) {
  Frame f(100, 80, kGrey);
  // left 20, top 30, right 80, bottom 60.
  Line_rect_32bpp(f.bytes.data(), f.width, f.height, 20, 30, 20, 20, 0);
  // One pixel of black, then five white and seven black, repeated (phase 0).
  auto expected = [](int step) {
    if (step == 0) return kBlack;
    return ((step - 1) % 12) < 5 ? kWhite : kBlack;
  };
  // Away from the handles (which cover 6 pixels either side of corners and middles).
  for (int x = 27; x < 44; ++x) {
    EXPECT_EQ(f.At(x, 30), expected(x - 20)) << x;
    EXPECT_EQ(f.At(x, 60), expected(x - 20)) << x;
  }
  // The sides continue the counter after the 60 top pixels.
  for (int y = 37; y < 39; ++y) {
    EXPECT_EQ(f.At(20, y), expected(60 + y - 30)) << y;
    EXPECT_EQ(f.At(80, y), expected(60 + y - 30)) << y;
  }
  // A corner handle and the middle handle of the top edge.
  EXPECT_EQ(f.At(14, 24), kBlack);
  EXPECT_EQ(f.At(15, 25), kWhite);
  EXPECT_EQ(f.At(25, 35), kBlack);
  EXPECT_EQ(f.At(44, 24), kBlack);  // (20 + 80) / 2 - 6
  EXPECT_EQ(f.At(20, 20), kGrey);
}

TEST(DashTest, OtherPhasesSwapTheColours) {
  Frame a(60, 60, kGrey), b(60, 60, kGrey);
  Line_rect_32bpp(a.bytes.data(), 60, 60, 0, 0, 0, 0, 0);
  Line_rect_32bpp(b.bytes.data(), 60, 60, 0, 0, 0, 0, 3);
  // Edge pixels away from handles: swapped colours.
  for (int x = 7; x < 23; ++x) {
    const Pixel pa = a.At(x, 0), pb = b.At(x, 0);
    EXPECT_EQ(pa == kWhite, pb == kBlack) << x;
  }
}

TEST(DashTest, MarksOnTheFrameEdgesStayInside) {
  // Right and bottom distances of 0 put the frame's far edges outside the
  // frame; nothing is written past the buffer (the sanitizer build checks).
  std::vector<uint8_t> exact(16 * 16 * 4, 7);
  Line_rect_32bpp(exact.data(), 16, 16, -3, -3, -5, -5, 1);
  rect_32bpp(exact.data(), -5, -5, 50, 50, 16, 16);
  rect_32bpp(nullptr, 0, 0, 1, 1, 16, 16);
  SUCCEED();
}

}  // namespace
