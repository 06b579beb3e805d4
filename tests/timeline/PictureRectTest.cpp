// Where an item's picture goes in the frame.
#include <gtest/gtest.h>

#include "DeliveredSize.h"
#include "PictureRect.h"

namespace {

using engine::PictureRect;

TEST(PictureRect, MainStyleByAspectMode) {
  struct Case {
    int W, H, sw, sh, cw, ch, mode;
    bool videoOff;
    PictureRect expected;
  };
  const Case cases[] = {
      {406, 258, 640, 360, 640, 360, 1, false, {0, 15, 406, 228}},  // 16:9
      {406, 258, 640, 360, 640, 360, 2, false, {31, 0, 344, 258}},  // 4:3
      {406, 258, 640, 360, 640, 360, 3, false, {0, 0, 406, 258}},   // fill
      {406, 258, 640, 360, 640, 360, 0, false, {0, 15, 406, 228}},  // the crop's own proportions
      {406, 258, 640, 360, 100, 300, 0, false, {160, 0, 86, 258}},  // a tall crop
      {406, 258, 640, 360, 0, 360, 0, false, {0, 0, 406, 258}},     // no crop: whole frame
      {406, 258, 640, 360, 640, 360, 0, true, {0, 0, 406, 258}},    // video off
      {406, 258, 0, 0, 0, 0, 0, false, {0, 0, 406, 258}},           // a source without pictures
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cw << "x" << c.ch << " mode " << c.mode);
    EXPECT_EQ(engine::MainStyleRect(c.W, c.H, c.sw, c.sh, c.cw, c.ch, c.videoOff, c.mode), c.expected);
  }
}

TEST(PictureRect, OverlayStyleKeepsProportionsInsideTheShowRectangle) {
  // A 2:1 picture in a quarter-frame show rectangle: letterboxed, then
  // stretched to the frame so it comes out right once squeezed back.
  EXPECT_EQ(engine::OverlayStyleRect(406, 258, 203, 129, 400, 200, 400, 200, false, 0), (PictureRect{0, 28, 406, 202}));
  // The preview's own proportions fill it.
  EXPECT_EQ(engine::OverlayStyleRect(406, 258, 203, 129, 406, 258, 406, 258, false, 0), (PictureRect{0, 0, 406, 258}));
  EXPECT_EQ(engine::OverlayStyleRect(406, 258, 203, 129, 0, 0, 0, 0, false, 0), (PictureRect{0, 0, 203, 129}));
}

TEST(PictureRect, ShowRectangleMapsToEveryFrameSizeAndStaysInside) {
  EXPECT_EQ(engine::ShowRectInFrame(406, 258, 203, 129, 203, 129), (PictureRect{203, 129, 203, 129}));
  EXPECT_EQ(engine::ShowRectInFrame(812, 516, 203, 129, 203, 129), (PictureRect{406, 258, 406, 258}));
  EXPECT_EQ(engine::ShowRectInFrame(406, 258, 300, 200, 406, 258), (PictureRect{300, 200, 106, 58}));
  EXPECT_EQ(engine::ShowRectInFrame(406, 258, 500, -20, 50, 50), (PictureRect{406, 0, 0, 50}));
}

TEST(PictureRect, FittedRectangleCentresTheWholeSource) {
  EXPECT_EQ(engine::FittedRect(406, 258, 640, 360), (PictureRect{0, 15, 406, 228}));
  EXPECT_EQ(engine::FittedRect(406, 258, 300, 300), (PictureRect{74, 0, 258, 258}));
}

// Large pictures are decoded or loaded smaller: just covering a 1920 x 1920
// square (any turn of any output frame), and never above 3840 x 2160 pixels.
TEST(DeliveredSize, LargePicturesShrinkToWhatFramesCanUse) {
  struct Case {
    int width, height;
    engine::DeliveredSize expected;
  };
  const Case cases[] = {
      {1920, 1080, {1920, 1080}},    // any output's size or less: as it is
      {320, 180, {320, 180}},
      {8000, 6000, {2560, 1920}},    // a 48-megapixel photograph
      {6000, 8000, {1920, 2560}},
      {16000, 16000, {1920, 1920}},
      {3840, 2160, {3413, 1920}},
      {40000, 1000, {18215, 455}},   // a panorama: held by the pixel bound
      {0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(engine::DeliveredSizeFor(c.width, c.height), c.expected);
  }
}

}  // namespace

// A media file's pictures are delivered at the size the frame shows their
// region at: scaled down, proportions kept, never up, the pixel bound kept; a
// whole picture whose rectangle's rounding alone changes its shape comes at
// the rectangle's size (drawn as it comes, not stretched by a pixel again).
TEST(DeliveredSize, MediaPicturesComeAtTheSizeTheirRegionIsDrawn) {
  struct Case {
    const char* what;
    int width, height, regionWidth, regionHeight, drawnWidth, drawnHeight;
    engine::DeliveredSize expected;
  };
  const Case cases[] = {
      {"4K into 1080p", 3840, 2160, 3840, 2160, 1920, 1080, {1920, 1080}},
      {"portrait 4K pillarboxed in 1080p", 2160, 3840, 2160, 3840, 607, 1080, {607, 1080}},
      {"4K into the preview", 3840, 2160, 3840, 2160, 406, 228, {406, 228}},
      {"more than the rounding apart: covered", 3840, 2160, 3840, 2160, 406, 226, {406, 229}},
      {"a quarter of 4K filling 1080p", 3840, 2160, 1920, 1080, 1920, 1080, {3840, 2160}},
      {"the side that needs more decides", 1000, 1000, 500, 1000, 400, 100, {800, 800}},
      {"never scaled up", 320, 240, 320, 240, 640, 480, {320, 240}},
      {"a region larger than the picture counts as all of it", 320, 240, 640, 480, 160, 120, {160, 120}},
      {"no region: as DeliveredSizeFor's bound", 7680, 4320, 0, 0, 0, 0, {3840, 2160}},
      {"never below 1 x 1", 4000, 10, 4000, 10, 1, 1, {400, 1}},
      {"no picture", 0, 0, 10, 10, 10, 10, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::DeliveredSizeToFill(c.width, c.height, c.regionWidth, c.regionHeight, c.drawnWidth,
                                          c.drawnHeight),
              c.expected);
  }
}
