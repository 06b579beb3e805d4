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

}  // namespace
