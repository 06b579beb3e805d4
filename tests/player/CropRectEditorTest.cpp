// Zones and drags of the preview's rectangle editing (frame units).
#include <gtest/gtest.h>

#include "CropRectEditor.h"

namespace {

using render::CropRectEditor;
using render::EditRect;
using render::ZoneCursor;

// Drags are held to the frame size set here: the cases below expect at most 406 by 258, and a
// rectangle 200 wide stopping at left 406 - 200 = 206.
CropRectEditor EditorOn(EditRect r) {
  CropRectEditor e;
  e.SetFrameSize(406, 258);
  e.SetRect(r);
  return e;
}

struct HoverCase {
  double x, y;
  int zone;  // 0: no zone
  ZoneCursor cursor;
};

class HoverTest : public ::testing::TestWithParam<HoverCase> {};

// Rectangle L 100, T 50, W 200, H 100: R 300, B 150, middles 200 and 100.
TEST_P(HoverTest, PicksTheZoneUnderThePointer) {
  const HoverCase c = GetParam();
  // Each case needs a new editor: a miss leaves the zone as it was, so it reads 0 only when
  // nothing was hit before.
  CropRectEditor e = EditorOn({100, 50, 200, 100});
  EXPECT_EQ(e.Hover(c.x, c.y), c.cursor);
  EXPECT_EQ(e.Zone(), c.zone);
}

// Zones 1 to 3 run along the top from left to right, 4 is the left middle, 5 to 7 run along the
// bottom, 8 is the right middle and 9 the interior. The pointer may be 6 units off in x and y:
// (194, 156) still hits zone 6 at (200, 150).
INSTANTIATE_TEST_SUITE_P(
    Zones, HoverTest,
    ::testing::Values(HoverCase{94, 56, 1, ZoneCursor::Diagonal},  // 6 left of L, 6 below T
                      HoverCase{93, 50, 0, ZoneCursor::Arrow},     // 7 left of L
                      HoverCase{93.5, 50, 1, ZoneCursor::Diagonal},  // -6.5 truncates to -6
                      HoverCase{200, 44, 2, ZoneCursor::UpDown}, HoverCase{306, 50, 3, ZoneCursor::AntiDiagonal},
                      HoverCase{100, 100, 4, ZoneCursor::LeftRight}, HoverCase{100, 150, 5, ZoneCursor::AntiDiagonal},
                      HoverCase{194, 156, 6, ZoneCursor::UpDown}, HoverCase{300, 150, 7, ZoneCursor::Diagonal},
                      HoverCase{300, 100, 8, ZoneCursor::LeftRight}, HoverCase{150, 80, 9, ZoneCursor::OpenHand},
                      HoverCase{200, 100, 0, ZoneCursor::Arrow},  // centre lies in the middle column band
                      HoverCase{107, 57, 0, ZoneCursor::Arrow},   // too close to the edges for the interior
                      HoverCase{10, 10, 0, ZoneCursor::Arrow}));

TEST(HoverTest, AMissKeepsTheLastZoneForTheNextDrag) {
  CropRectEditor e = EditorOn({100, 50, 200, 100});
  e.Hover(300, 150);  // zone 7
  EXPECT_EQ(e.Hover(10, 10), ZoneCursor::Arrow);
  EXPECT_EQ(e.Zone(), 7);
  e.Press(10, 10);
  // Zone 7 is dragged although the press was far from it, and its corner lands on the pointer: 320
  // - 100 = 220 wide, 170 - 50 = 120 high.
  ASSERT_TRUE(e.Drag(320, 170));
  EXPECT_EQ(e.Rect(), (EditRect{100, 50, 220, 120}));
}

TEST(HoverTest, NothingHappensBeforeARectangleIsHandedIn) {
  CropRectEditor e;
  EXPECT_EQ(e.Hover(0, 0), ZoneCursor::Arrow);
  EXPECT_FALSE(e.Drag(5, 5));
  EXPECT_EQ(e.Zone(), 0);
}

struct DragCase {
  const char* name;
  EditRect start;
  double hoverX, hoverY;  // picks the zone
  double dragX, dragY;
  EditRect want;
};

class DragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTest, EditsTheRectangle) {
  const DragCase c = GetParam();
  CropRectEditor e = EditorOn(c.start);
  // Hover has to come first, since it picks the zone and Press does not.
  e.Hover(c.hoverX, c.hoverY);
  e.Press(c.hoverX, c.hoverY);
  ASSERT_TRUE(e.Drag(c.dragX, c.dragY));
  EXPECT_EQ(e.Rect(), c.want) << c.name;
}

// Resizing normally leaves the opposite edge in place: in the first case 91 + 209 = 300 and 41 +
// 109 = 150. At the origin the left edge stops at 0 but the width still counts from the pointer,
// 110 - (-20) = 130, so the right edge moves out. Edge middles ignore the other coordinate.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(
        DragCase{"top-left", {100, 50, 200, 100}, 100, 50, 90.5, 40.7, {91, 41, 209, 109}},
        // Width would fall to 5: held at 12, the left edge follows R - 12.
        DragCase{"top-left minimum", {100, 50, 200, 100}, 100, 50, 295, 145, {288, 138, 12, 12}},
        DragCase{"top-left at origin", {10, 10, 100, 100}, 10, 10, -20, -30, {0, 0, 130, 140}},
        DragCase{"top middle", {100, 50, 200, 100}, 200, 50, 200, 70, {100, 70, 200, 80}},
        // Zone 3 does not hold the top at 0.
        DragCase{"top-right", {100, 10, 200, 100}, 300, 10, 250, -5, {100, -5, 150, 115}},
        DragCase{"left middle", {100, 50, 200, 100}, 100, 100, 150, 100, {150, 50, 150, 100}},
        DragCase{"bottom-left", {100, 50, 200, 100}, 100, 150, 50, 200, {50, 50, 250, 150}},
        DragCase{"bottom middle", {100, 50, 200, 100}, 200, 150, 10, 160.9, {100, 50, 200, 110}},
        DragCase{"bottom-right", {100, 50, 200, 100}, 300, 150, 105, 55, {100, 50, 12, 12}},
        // Width held at the frame width.
        DragCase{"bottom-right frame", {0, 0, 100, 100}, 100, 100, 900, 900, {0, 0, 406, 258}},
        DragCase{"right middle", {100, 50, 200, 100}, 300, 100, 350, 0, {100, 50, 250, 100}},
        DragCase{"move", {100, 50, 200, 100}, 150, 80, 170, 70, {120, 40, 200, 100}},
        // Moving past the right side leaves the rectangle touching it.
        DragCase{"move past right", {100, 50, 200, 100}, 150, 80, 500, 80, {206, 50, 200, 100}},
        DragCase{"move past origin", {100, 50, 200, 100}, 150, 80, 0, 0, {0, 0, 200, 100}}),
    [](const auto& info) {
      // Names of parameterized tests may hold only letters, digits and underscores and must be
      // unique, so case names must differ in more than punctuation.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(DragTest, InteriorDragsFollowThePointerStepByStep) {
  CropRectEditor e = EditorOn({100, 50, 100, 100});
  e.Hover(130, 100);
  e.Press(130, 100);
  // Each step counts from the previous pointer position. Counted from the press both times, the
  // left edge would end at 100 + 10 + 20 = 130.
  e.Drag(140, 100);
  e.Drag(150, 110);
  EXPECT_EQ(e.Rect(), (EditRect{120, 60, 100, 100}));
}

}  // namespace
