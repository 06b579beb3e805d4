// Geometry: mirror, rotation, shear, remap and the square-pixel resize.
#include <gtest/gtest.h>

#include <cmath>

#include "TestImage.h"

namespace {

// Runs the geometric image operations on small four-channel frames and compares the results with
// positions or values worked out in the test. Where the mapping lands on whole pixels the colours
// must match exactly; elsewhere a bilinear interpolation in doubles serves as reference, within a
// tolerance. A destination's fill value doubles as a marker: where it survives, the operation left
// that pixel or its alpha alone. The resize tests go through one helper, which supplies the
// working buffer and hands back the success flag with the frame.
TEST(Mirror, FlipsColoursAndLeavesAlphaInPlace) {
  for (auto axis : {imgops::MirrorAxis::Horizontal, imgops::MirrorAxis::Vertical, imgops::MirrorAxis::Both}) {
    for (imgops::Size s : {imgops::Size{5, 3}, imgops::Size{4, 4}, imgops::Size{1, 1}}) {
      TestImage src(s.width, s.height);
      src.Random(static_cast<uint32_t>(s.width * 7 + static_cast<int>(axis)));
      // The mirror works in place, so src keeps the original pixels for the comparison.
      TestImage img = src;
      imgops::Mirror_8u_AC4IR(img.data.data(), img.stride(), img.size(), axis);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          // Horizontal swaps rows and Vertical swaps columns; Both does the two at once. At width
          // 5 under Vertical, x = 1 reads source column 3.
          const int sx = axis == imgops::MirrorAxis::Horizontal ? x : s.width - 1 - x;
          const int sy = axis == imgops::MirrorAxis::Vertical ? y : s.height - 1 - y;
          for (int c = 0; c < 3; ++c) ASSERT_EQ(img.px(x, y)[c], src.px(sx, sy)[c]);
          ASSERT_EQ(img.px(x, y)[3], src.px(x, y)[3]);
        }
    }
  }
}

// Quarter and half turns about (n/2, n/2) move every interior pixel exactly;
// the border row or column and the smoothed edge may differ.
TEST(Rotate, QuarterAndHalfTurnsPermuteInteriorPixelsExactly) {
  for (int n : {16, 15}) {
    TestImage src(n, n);
    src.Random(static_cast<uint32_t>(n));
    const int c = n / 2;
    for (int angle : {90, 180, 270}) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " angle=" << angle);
      TestImage dst(n, n);
      imgops::Rotate_8u_AC4R(src.data.data(), src.stride(), src.size(), dst.data.data(), dst.stride(), dst.size(),
                             angle, c, c);
      // Cosine and sine of the three angles as whole numbers, so the source coordinates below are
      // exact and need no rounding.
      const int cs = angle == 180 ? -1 : 0, sn = angle == 90 ? 1 : (angle == 270 ? -1 : 0);
      int checked = 0;
      // At n = 16 a half turn takes column x to 16 - x, so column 0 would read column 16, outside
      // the frame. Starting at 1 keeps the reads within 2 to 15.
      for (int y = 1; y < n - 1; ++y)
        for (int x = 1; x < n - 1; ++x) {
          // Counter-clockwise on screen: dst(x, y) reads the source point
          // turned back by the angle.
          const int sx = c + (x - c) * cs - (y - c) * sn;
          // At n = 16 and 90 degrees, dst(10, 8) reads src(8, 10): the point below the centre ends
          // up to its right.
          const int sy = c + (x - c) * sn + (y - c) * cs;
          if (sx < 0 || sy < 0 || sx >= n || sy >= n) continue;
          for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(dst.px(x, y)[ch], src.px(sx, sy)[ch]) << x << "," << y;
          ++checked;
        }
      // The loops visit (n - 2) squared pixels, 196 at n = 16. Asking for at least 169 keeps the
      // test from passing after comparing hardly anything.
      EXPECT_GE(checked, (n - 3) * (n - 3));
    }
  }
}

// Any angle: interior pixels against bilinear interpolation in doubles.
TEST(Rotate, GeneralAnglesMatchBilinearInterpolation) {
  TestImage src(37, 23);
  src.Random(21);
  for (double angle : {15.0, 60.0, 123.0, 301.5}) {
    SCOPED_TRACE(angle);
    TestImage dst(37, 23);
    const double cx = 18, cy = 11, rad = angle * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
    imgops::Rotate_8u_AC4R(src.data.data(), src.stride(), src.size(), dst.data.data(), dst.stride(), dst.size(),
                           angle, cx, cy);
    int checked = 0;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) {
        const double sx = cx + (x - cx) * c - (y - cy) * s, sy = cy + (x - cx) * s + (y - cy) * c;
        // Interpolation needs the neighbours x0 + 1 and y0 + 1, at most 36 and 22 here. The margin
        // of 0.01 also keeps clear of the frame's edge.
        if (sx < 0.01 || sy < 0.01 || sx > 35.99 || sy > 21.99) continue;
        // Truncation equals rounding down, since both coordinates are positive here.
        const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
        const double fx = sx - x0, fy = sy - y0;
        for (int ch = 0; ch < 3; ++ch) {
          const double top = src.px(x0, y0)[ch] * (1 - fx) + src.px(x0 + 1, y0)[ch] * fx;
          const double bottom = src.px(x0, y0 + 1)[ch] * (1 - fx) + src.px(x0 + 1, y0 + 1)[ch] * fx;
          ASSERT_NEAR(dst.px(x, y)[ch], top * (1 - fy) + bottom * fy, 2.0) << x << "," << y;
        }
        // The source alpha is random and the destination started at 0, so a copied alpha would
        // show.
        ASSERT_EQ(dst.px(x, y)[3], 0) << "alpha of the destination kept";
        ++checked;
      }
    // The frame has 851 pixels; those whose source point falls outside were skipped.
    EXPECT_GT(checked, 300);
  }
}

TEST(Rotate, PointRightOfCentreMovesUp) {
  TestImage src(9, 9);
  // Fixes the direction of the turn with a single lit pixel: dst(4, 1) lies three above the centre
  // and must read src(7, 4), three to the right of it.
  src.px(7, 4)[0] = 255;  // right of the centre (4, 4)
  TestImage dst(9, 9);
  imgops::Rotate_8u_AC4R(src.data.data(), src.stride(), src.size(), dst.data.data(), dst.stride(), dst.size(), 90,
                         4, 4);
  EXPECT_EQ(dst.px(4, 1)[0], 255);
}

TEST(Rotate, SmoothedEdgeBlendsWithTheDestination) {
  TestImage src(20, 20);
  src.Fill(200, 200, 200, 255);
  TestImage dst(20, 20);
  imgops::Rotate_8u_AC4R(src.data.data(), src.stride(), src.size(), dst.data.data(), dst.stride(), dst.size(), 30,
                         10, 10);
  int partial = 0, full = 0, none = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const uint8_t v = dst.px(x, y)[0];
      // The source is 200 throughout and the destination 0, so a value strictly between them can
      // only come from blending the two.
      partial += v > 0 && v < 200;
      full += v == 200;
      none += v == 0;
    }
  EXPECT_GT(partial, 0);
  EXPECT_GT(full, 200);
  // Corners turn out of the source: dst(0, 0) reads about (6.3, -3.7), above the first row, and
  // stays 0.
  EXPECT_GT(none, 0);
}

TEST(Shear, ZeroIsTheIdentity) {
  TestImage src(13, 8);
  src.Random(4);
  TestImage dst(13, 8);
  imgops::Shear_8u_AC4R(src.data.data(), src.stride(), src.size(), dst.data.data(), dst.stride(), dst.size(), 0, 0,
                        0, 0);
  // Border pixels are compared too, unlike in the quarter turns; alpha is left out.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 13; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(dst.px(x, y)[c], src.px(x, y)[c]);
}

TEST(Remap, IdentityHalfwayAndOutsidePoints) {
  TestImage src(6, 4);
  src.Random(8);
  std::vector<float> xm(24), ym(24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      xm[y * 6 + x] = static_cast<float>(x);
      ym[y * 6 + x] = static_cast<float>(y);
    }
  xm[1] = 0.5f;     // halfway between (0, 0) and (1, 0)
  xm[2] = -0.25f;   // outside: left as it was
  ym[23] = 3.5f;    // outside below
  TestImage dst(6, 4, 9);
  // The 24 after each map is its row stride in bytes, 6 floats of 4 bytes, and only happens to
  // equal the number of entries.
  imgops::Remap_8u_AC4R(src.data.data(), src.stride(), src.size(), xm.data(), 24, ym.data(), 24, dst.data.data(),
                        dst.stride(), dst.size());
  for (int i = 0; i < 24; ++i) {
    const int x = i % 6, y = i / 6;
    for (int c = 0; c < 3; ++c) {
      // The mean of two bytes may end in .5, as 11.5 for 10 and 13; the tolerance accepts rounding
      // either way.
      if (i == 1)
        EXPECT_NEAR(dst.px(x, y)[c], (src.px(0, 0)[c] + src.px(1, 0)[c]) / 2.0, 0.5 + 1e-9);
      else if (i == 2 || i == 23)
        EXPECT_EQ(dst.px(x, y)[c], 9);
      else
        EXPECT_EQ(dst.px(x, y)[c], src.px(x, y)[c]);
    }
    EXPECT_EQ(dst.px(x, y)[3], 9);
  }
}

// Points a hair short of the last column and row round onto them: they must
// be sampled at the edge, not past the end of the frame.
TEST(Remap, PointsJustShortOfTheLastPixelStayInsideTheFrame) {
  // Exactly 60 bytes with nothing spare, so a read past the last pixel leaves the allocation,
  // where a memory checker can notice it.
  std::vector<uint8_t> exact(5 * 3 * 4);
  // Multiples of 7 stay distinct modulo 256 over these 60 bytes, so a wrong pixel cannot match by
  // chance.
  for (size_t i = 0; i < exact.size(); ++i) exact[i] = static_cast<uint8_t>(i * 7);
  const float justShortX = std::nextafter(4.0f, 0.0f), justShortY = std::nextafter(2.0f, 0.0f);
  std::vector<float> xm(15, justShortX), ym(15, justShortY);
  TestImage dst(5, 3, 1);
  imgops::Remap_8u_AC4R(exact.data(), 20, imgops::Size{5, 3}, xm.data(), 20, ym.data(), 20, dst.data.data(),
                        dst.stride(), dst.size());
  // All 15 map entries name the same source point, so any destination pixel would do. The last
  // source pixel starts at byte (2 * 5 + 4) * 4 = 56.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(dst.px(2, 1)[c], exact[(2 * 5 + 4) * 4 + c]);
}

struct ResizeRun {
  bool ok;
  TestImage out;
};
// Maps region of the source onto rect of a dstSize frame prefilled with 3, the marker for
// unwritten bytes. The rectangle may reach past the frame, and the buffer is sized for the whole
// rectangle, not its visible part.
ResizeRun Resize(const TestImage& src, imgops::Rect region, imgops::Size dstSize, imgops::Rect rect) {
  TestImage out(dstSize.width, dstSize.height, 3);
  std::vector<uint8_t> buf(imgops::ResizeLinearBufferSize({region.width, region.height}, {rect.width, rect.height}) + 64);
  const bool ok = imgops::ResizeSqrPixelLinear_8u_C4R(src.data.data(), src.stride(), src.size(), region,
                                                      out.data.data(), out.stride(), dstSize, rect, buf.data());
  return {ok, out};
}

TEST(Resize, SameSizeIsTheIdentity) {
  TestImage src(9, 5);
  src.Random(5);
  const ResizeRun r = Resize(src, {0, 0, 9, 5}, {9, 5}, {0, 0, 9, 5});
  ASSERT_TRUE(r.ok);
  // All four channels are compared here, alpha included.
  EXPECT_EQ(r.out.data, src.data);
}

TEST(Resize, SameSizeRegionCopiesIntoTheVisiblePartOfTheRectangle) {
  TestImage src(9, 7);
  src.Random(8);
  // A 5 x 4 region into a 5 x 4 rectangle hanging over the left and bottom
  // edges of a 6 x 5 frame.
  const ResizeRun r = Resize(src, {2, 1, 5, 4}, {6, 5}, {-2, 3, 5, 4});
  ASSERT_TRUE(r.ok);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      for (int c = 0; c < 4; ++c) {
        const bool inside = x < 3 && y >= 3;
        // The rectangle starts at column -2, so frame column 0 shows its third column, source
        // column 4. Frame row 3 shows source row 1.
        const int expected = inside ? src.px(2 + x + 2, 1 + y - 3)[c] : 3;
        ASSERT_EQ(r.out.px(x, y)[c], expected) << x << "," << y << "," << c;
      }
}

TEST(Resize, DoublingSamplesPixelAreas) {
  TestImage src(7, 7);
  src.Random(6);
  const ResizeRun r = Resize(src, {0, 0, 7, 7}, {14, 14}, {0, 0, 14, 14});
  ASSERT_TRUE(r.ok);
  auto ref = [&](int x, int y, int c) {
    // Pixel centres are mapped, not corners: x = 1 gives 0.25, while x = 0 gives -0.25 and is
    // clamped to 0, and x = 13 gives 6.25 and is clamped to 6.
    const double u = std::clamp((x + 0.5) / 2 - 0.5, 0.0, 6.0), v = std::clamp((y + 0.5) / 2 - 0.5, 0.0, 6.0);
    const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
    const int x1 = std::min(x0 + 1, 6), y1 = std::min(y0 + 1, 6);
    const double fx = u - x0, fy = v - y0;
    const double top = src.px(x0, y0)[c] * (1 - fx) + src.px(x1, y0)[c] * fx;
    const double bottom = src.px(x0, y1)[c] * (1 - fx) + src.px(x1, y1)[c] * fx;
    return top * (1 - fy) + bottom * fy;
  };
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_NEAR(r.out.px(x, y)[c], ref(x, y, c), 1.0) << x << "," << y;
}

TEST(Resize, WritesOnlyInsideRectangleAndDestination) {
  TestImage src(4, 4);
  src.Fill(50, 60, 70, 80);
  // The rectangle hangs over the right and bottom edges of a 6 x 5 frame.
  const ResizeRun r = Resize(src, {0, 0, 4, 4}, {6, 5}, {3, 2, 8, 8});
  ASSERT_TRUE(r.ok);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      // Only 3 x 3 pixels of the 8 x 8 rectangle are visible. The source is flat, so this checks
      // the extent of the writing, not the sampling.
      const bool inside = x >= 3 && y >= 2;
      EXPECT_EQ(r.out.px(x, y)[0], inside ? 50 : 3);
      EXPECT_EQ(r.out.px(x, y)[3], inside ? 80 : 3);
    }
}

TEST(Resize, RegionOutsideTheSourceIsRefused) {
  TestImage src(4, 4);
  // In turn: a region that ends at column 6 of a 4-wide source, one of zero width, and one that
  // starts at column -1.
  EXPECT_FALSE(Resize(src, {2, 0, 4, 4}, {4, 4}, {0, 0, 4, 4}).ok);
  EXPECT_FALSE(Resize(src, {0, 0, 0, 4}, {4, 4}, {0, 0, 4, 4}).ok);
  EXPECT_FALSE(Resize(src, {-1, 0, 2, 2}, {4, 4}, {0, 0, 4, 4}).ok);
}

}  // namespace
