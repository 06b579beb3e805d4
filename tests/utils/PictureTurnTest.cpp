// Quarter turns and mirrors of 32-bit pictures and of 8-bit planes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PictureTurn.h"

namespace {

// A 3 x 2 picture whose pixels carry their numbers:
//   0 1 2
//   3 4 5
const std::vector<uint32_t> kUpright = {0, 1, 2, 3, 4, 5};

TEST(PictureTurn, TurnsAndMirrorsMovePixelsWhereTheySay) {
  struct Case {
    const char* what;
    PictureTurn turn;
    int width, height;
    std::vector<uint32_t> shown;
  };
  const Case cases[] = {
      {"none", {}, 3, 2, {0, 1, 2, 3, 4, 5}},
      // Counter-clockwise: the top right corner comes to the top left.
      {"90", QuarterTurn(90), 2, 3, {2, 5, 1, 4, 0, 3}},
      {"180", QuarterTurn(180), 3, 2, {5, 4, 3, 2, 1, 0}},
      {"270", QuarterTurn(270), 2, 3, {3, 0, 4, 1, 5, 2}},
      {"-90 is 270", QuarterTurn(-90), 2, 3, {3, 0, 4, 1, 5, 2}},
      {"mirrored left to right", {false, true, false}, 3, 2, {2, 1, 0, 5, 4, 3}},
      {"mirrored top to bottom", {false, false, true}, 3, 2, {3, 4, 5, 0, 1, 2}},
      {"transposed", {true, false, false}, 2, 3, {0, 3, 1, 4, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int w = 0, h = 0;
    TurnedSize(c.turn, 3, 2, w, h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    std::vector<uint32_t> shown(6, 99);
    TurnPixels(reinterpret_cast<const unsigned char*>(kUpright.data()), 3, 2, c.turn,
               reinterpret_cast<unsigned char*>(shown.data()));
    EXPECT_EQ(shown, c.shown);
    // An 8-bit plane of the same numbers moves the same way.
    const std::vector<uint8_t> plane(kUpright.begin(), kUpright.end());
    std::vector<uint8_t> shownPlane(6, 99);
    TurnPlane(plane.data(), 3, 2, c.turn, shownPlane.data());
    EXPECT_EQ(shownPlane, std::vector<uint8_t>(c.shown.begin(), c.shown.end()));
  }
}

TEST(PictureTurn, WritesIntoAPartOfALargerFrameOnly) {
  // A quarter turn into the top left of a 4 x 4 frame: 2 x 3 written, the
  // rest untouched.
  std::vector<uint32_t> frame(16, 99);
  TurnPixels(reinterpret_cast<const unsigned char*>(kUpright.data()), 3, 2, QuarterTurn(90),
             reinterpret_cast<unsigned char*>(frame.data()), 4);
  const std::vector<uint32_t> expected = {2, 5, 99, 99, 1, 4, 99, 99, 0, 3, 99, 99, 99, 99, 99, 99};
  EXPECT_EQ(frame, expected);
}

// Where the header says a shown pixel comes from, pixel by pixel.
template <typename T>
std::vector<T> TurnedOneByOne(const std::vector<T>& upright, int W, int H, const PictureTurn& turn, int stride,
                              T fill) {
  int shownWidth = 0, shownHeight = 0;
  TurnedSize(turn, W, H, shownWidth, shownHeight);
  std::vector<T> shown(static_cast<size_t>(stride) * shownHeight, fill);
  for (int y = 0; y < shownHeight; ++y)
    for (int x = 0; x < shownWidth; ++x) {
      int column = turn.transpose ? y : x, row = turn.transpose ? x : y;
      if (turn.reverseX) column = W - 1 - column;
      if (turn.reverseY) row = H - 1 - row;
      shown[static_cast<size_t>(y) * stride + x] = upright[static_cast<size_t>(row) * W + column];
    }
  return shown;
}

TEST(PictureTurn, PicturesOfManyTilesTurnAsPixelByPixel) {
  // Sizes no tile side divides, so that every edge tile is a part one; the
  // 32-bit picture is written into a wider frame.
  const int W = 70, H = 37, planeW = 259, planeH = 131;
  std::vector<uint32_t> pixels(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i);
  std::vector<uint8_t> plane(static_cast<size_t>(planeW) * planeH);
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>(i * 7 + i / planeW);
  for (int flags = 0; flags < 8; ++flags) {
    const PictureTurn turn{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
    SCOPED_TRACE(flags);
    int shownWidth = 0, shownHeight = 0;
    TurnedSize(turn, W, H, shownWidth, shownHeight);
    const int stride = shownWidth + 5;
    std::vector<uint32_t> shown(static_cast<size_t>(stride) * shownHeight, 0xFFFFFFFFu);
    TurnPixels(reinterpret_cast<const unsigned char*>(pixels.data()), W, H, turn,
               reinterpret_cast<unsigned char*>(shown.data()), stride);
    EXPECT_EQ(shown, TurnedOneByOne(pixels, W, H, turn, stride, 0xFFFFFFFFu));
    TurnedSize(turn, planeW, planeH, shownWidth, shownHeight);
    std::vector<uint8_t> shownPlane(static_cast<size_t>(shownWidth) * shownHeight, 0);
    TurnPlane(plane.data(), planeW, planeH, turn, shownPlane.data());
    EXPECT_EQ(shownPlane, TurnedOneByOne(plane, planeW, planeH, turn, shownWidth, uint8_t{0}));
  }
}

}  // namespace
