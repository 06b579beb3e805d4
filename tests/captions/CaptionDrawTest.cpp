// Captions drawn onto frames (offscreen): where the text box goes over time,
// what shows when, and how style and alignment change the picture.
#include <gtest/gtest.h>

#include <cmath>

#include "CaptionTestSupport.h"

using namespace captiontest;

namespace {

constexpr int kW = 640;
constexpr int kH = 160;
constexpr int64_t kLength = 10 * kSecond;

int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

// Flying Left to Right: in from beyond the left edge, at rest, out to the right.
TEST(CaptionDraw, FlyingLeftToRightFollowsItsPath) {
  Caption c(99002, kW, kH, kLength);
  const Picture rest = c.draw(5 * kSecond);
  ASSERT_FALSE(rest.blank());
  const double tw = c.textWidth(), ox = c.offsetX();
  EXPECT_FLOAT_EQ(ox, static_cast<float>((kW - tw) * 0.5));
  // At rest the box is at x = ox, whatever the moment between the phases.
  EXPECT_TRUE(IsShifted(rest, c.draw(3 * kSecond), 0, 0));
  EXPECT_TRUE(IsShifted(rest, c.draw(7 * kSecond), 0, 0));
  // Half-way through the in phase: x = ox - (tw + ox) * 0.5.
  EXPECT_TRUE(IsShifted(rest, c.draw(1500000), Trunc(ox - (tw + ox) * 0.5) - Trunc(ox), 0));
  // Half-way through the out phase: x = ox + (W - ox) * 0.5.
  EXPECT_TRUE(IsShifted(rest, c.draw(8500000), Trunc(ox + (kW - ox) * 0.5) - Trunc(ox), 0));
}

// A 4 s caption whose 3 s phases overlap: the out phase starts at rest and has
// carried the text a third of its way out at the end.
TEST(CaptionDraw, OverlappingPhasesOfAShortCaption) {
  Caption c(99002, kW, kH, 4 * kSecond);
  Caption ref(99002, kW, kH, kLength);
  const Picture rest = ref.draw(5 * kSecond);
  const double ox = c.offsetX();
  EXPECT_TRUE(IsShifted(rest, c.draw(3 * kSecond), 0, 0));
  const double r = double(3 * kSecond - (6 * kSecond - 1 - 4 * kSecond)) / double(3 * kSecond);
  EXPECT_TRUE(IsShifted(rest, c.draw(4 * kSecond), Trunc(ox + (kW - ox) * r) - Trunc(ox), 0));
}

TEST(CaptionDraw, FlyingVerticallyMovesTheBoxAlongY) {
  Caption down(99004, kW, kH, kLength);  // in from the top, out at the bottom
  const Picture rest = down.draw(5 * kSecond);
  const double th = down.textHeight(), oy = down.offsetY();
  EXPECT_FLOAT_EQ(oy, static_cast<float>(kH - th));
  EXPECT_TRUE(IsShifted(rest, down.draw(1500000), 0, Trunc(oy - (th + oy) * 0.5) - Trunc(oy)));
  EXPECT_TRUE(IsShifted(rest, down.draw(8500000), 0, Trunc(oy + (kH - oy) * 0.5) - Trunc(oy)));
  Caption up(99005, kW, kH, kLength);  // in from the bottom, out at the top
  EXPECT_TRUE(IsShifted(rest, up.draw(1500000), 0, Trunc(oy + (kH - oy) * 0.5) - Trunc(oy)));
}

// The moments at which nothing shows, including times outside the caption
// and lengths of 0 or less.
TEST(CaptionDraw, NothingShowsAtTheEndsOfAnimatedPhases) {
  struct Case {
    int id;
    int64_t length, t;
  } cases[] = {
      {99002, kLength, 0},          {99002, kLength, kLength},     {99001, kLength, 0},
      {99001, kLength, kLength},    {99004, kLength, 0},           {99005, kLength, kLength},
      {99003, kLength, -kSecond},   {99003, kLength, 3 * kLength}, {99002, 0, 0},
      {99001, -kSecond, kSecond},   {99010, 0, 0},                 {99013, -5, 2},
      {99010, kLength, 0},
  };
  for (const Case& k : cases) {
    Caption c(k.id, kW, kH, k.length);
    EXPECT_TRUE(c.draw(k.t).blank()) << k.id << " length " << k.length << " t " << k.t;
  }
}

TEST(CaptionDraw, FixedCaptionDrawsForEveryTimeAndLength) {
  Caption c(99000, kW, kH, kLength);
  const Picture at0 = c.draw(0);
  ASSERT_FALSE(at0.blank());
  for (int64_t t : {int64_t(1), kLength / 2, kLength, -kSecond, 4 * kLength})
    EXPECT_TRUE(IsShifted(at0, c.draw(t), 0, 0)) << t;
  Caption noLength(99000, kW, kH, 0);
  EXPECT_TRUE(IsShifted(at0, noLength.draw(kSecond), 0, 0));
  // The box sits at (X + ox, Y + oy).
  setSubtitleEffectTextPosition(c.handle(), 7, -5);
  EXPECT_TRUE(IsShifted(at0, c.draw(0), 7, -5));
}

TEST(CaptionDraw, FadeDrawsAtHalfAlphaHalfWayIn) {
  Caption c(99001, kW, kH, kLength);
  auto maxRed = [](const Picture& p) {
    int m = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) m = std::max(m, int(p.at(x, y)[2]));
    return m;
  };
  // Red text (0xFFFF0000) over the background's red of 30: fully covered
  // pixels become 30 + (255 - 30) * a / 255.
  const int half = maxRed(c.draw(1500000));
  EXPECT_NEAR(half, 30 + (255 - 30) * 127 / 255, 2);
  SubtitleItem it{};
  getSubtitleEffectParam(c.handle(), &it);
  EXPECT_EQ(it.fontColor >> 24, 127u);
  Caption fresh(99001, kW, kH, kLength);
  EXPECT_EQ(maxRed(fresh.draw(5 * kSecond)), 255);
}

TEST(CaptionDraw, ScrollRightIsCentredHalfWay) {
  Caption scroll(99010, kW, kH, kLength);
  Caption fixed(99000, kW, kH, kLength);
  setSubtitleEffectVerticalAlignment(fixed.handle(), 2);  // where the scroll templates sit
  const Picture centred = fixed.draw(0);
  ASSERT_EQ(scroll.textWidth(), fixed.textWidth());
  EXPECT_TRUE(IsShifted(centred, scroll.draw(kLength / 2), 0, 0));
  // A quarter of the way: x = W - (W + tw) / 4.
  const double tw = scroll.textWidth();
  EXPECT_TRUE(IsShifted(centred, scroll.draw(kLength / 4), Trunc(kW - (kW + tw) * 0.25) - Trunc((kW - tw) * 0.5), 0));
}

// Each direction at a quarter of the length, against the fixed caption drawn
// at the formula's position.
TEST(CaptionDraw, ScrollDirections) {
  const double W = kW, H = kH, f = 0.25, g = 0.75;
  Caption fixed(99000, kW, kH, kLength);
  setSubtitleEffectHorizontalAlignment(fixed.handle(), 0);
  setSubtitleEffectVerticalAlignment(fixed.handle(), 0);
  const Picture origin = fixed.draw(0);  // box at (0, 0)
  const double tw = fixed.textWidth(), th = fixed.textHeight();
  const double ox = (W - tw) * 0.5, oy = H - th;
  struct Case {
    int id;
    double x, y;
  } cases[] = {
      {99010, W - (W + tw) * f, oy},           {99011, -tw + (tw + W) * f, oy},
      {99012, ox, -th + (H + th) * g},         {99013, ox, -th + (th + H) * f},
      {99014, -tw + (tw + W) * g, -th + (th + H) * g}, {99015, -tw + (tw + W) * g, H - (H + th) * g},
      {99016, W - (tw + W) * g, -th + (th + H) * g},   {99017, W - (W + tw) * g, H - (H + th) * g},
  };
  for (const Case& k : cases) {
    Caption c(k.id, kW, kH, kLength);
    EXPECT_TRUE(IsShifted(origin, c.draw(kLength / 4), Trunc(k.x), Trunc(k.y))) << k.id;
  }
}

TEST(CaptionDraw, EachStyleBitChangesThePicture) {
  Caption plain(99000, kW, kH, kLength);
  const Picture base = plain.draw(0);
  for (int style : {kSubtitleBold, kSubtitleItalic, kSubtitleUnderline, kSubtitleOutline}) {
    Caption c(99000, kW, kH, kLength);
    setSubtitleEffectFontStyle(c.handle(), style);
    const Picture p = c.draw(0);
    EXPECT_FALSE(p.blank()) << style;
    EXPECT_FALSE(IsShifted(base, p, 0, 0)) << style;
  }
  // Underline adds ink below the letters' baseline; the outline is not filled.
  Caption under(99000, kW, kH, kLength);
  setSubtitleEffectFontStyle(under.handle(), kSubtitleUnderline);
  EXPECT_GE(InkBox(under.draw(0)).y1, InkBox(base).y1);
  Caption outline(99000, kW, kH, kLength);
  setSubtitleEffectFontStyle(outline.handle(), kSubtitleOutline);
  auto inked = [](const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) n += p.at(x, y)[2] > 200;
    return n;
  };
  EXPECT_LT(inked(outline.draw(0)), inked(base));
}

TEST(CaptionDraw, HorizontalAlignmentWithNoWrap) {
  Caption left(99000, kW, kH, kLength);
  setSubtitleEffectHorizontalAlignment(left.handle(), 0);
  const Picture atLeft = left.draw(0);
  const double tw = left.textWidth();
  for (int align : {1, 2}) {
    Caption c(99000, kW, kH, kLength);
    setSubtitleEffectHorizontalAlignment(c.handle(), align);
    const int dx = align == 1 ? Trunc((kW - tw) * 0.5) : Trunc(kW - tw);
    EXPECT_TRUE(IsShifted(atLeft, c.draw(0), dx, 0)) << align;
    // Without no-wrap the box stays at x = X.
    setSubtitleEffectNoWrap(c.handle(), 0);
    EXPECT_TRUE(IsShifted(atLeft, c.draw(0), 0, 0)) << align;
  }
}

TEST(CaptionDraw, VerticalAlignment) {
  Caption top(99000, kW, kH, kLength);
  setSubtitleEffectVerticalAlignment(top.handle(), 0);
  const Picture atTop = top.draw(0);
  const double th = top.textHeight();
  for (int align : {1, 2}) {
    Caption c(99000, kW, kH, kLength);
    setSubtitleEffectVerticalAlignment(c.handle(), align);
    const int dy = align == 1 ? Trunc((kH - th) * 0.5) : Trunc(kH - th);
    EXPECT_TRUE(IsShifted(atTop, c.draw(0), 0, dy)) << align;
  }
  // An unknown value keeps the offset in force.
  Caption c(99000, kW, kH, kLength);
  setSubtitleEffectVerticalAlignment(c.handle(), 2);
  setSubtitleEffectVerticalAlignment(c.handle(), 9);
  EXPECT_TRUE(IsShifted(atTop, c.draw(0), 0, Trunc(kH - th)));
}

// Two lines of different widths inside one box: left edges, centres or right
// edges line up.
TEST(CaptionDraw, ParagraphAlignmentLinesUpTwoLines) {
  for (int align : {0, 1, 2}) {
    Caption c(99000, kW, 200, kLength);
    setSubtitleEffectText(c.handle(), "HHHHHHHHHH\nHHH");
    setSubtitleEffectVerticalAlignment(c.handle(), 0);
    setSubtitleEffectTextAlignment(c.handle(), align);
    const Picture p = c.draw(0);
    const int split = c.textHeight() / 2;
    const Box wide = InkBox(p, 0, split), narrow = InkBox(p, split, p.height);
    ASSERT_FALSE(wide.empty());
    ASSERT_FALSE(narrow.empty());
    EXPECT_GT(wide.x1 - wide.x0, 2 * (narrow.x1 - narrow.x0)) << align;
    switch (align) {
      case 0: EXPECT_EQ(narrow.x0, wide.x0); break;
      case 1: EXPECT_NEAR(narrow.x0 + narrow.x1, wide.x0 + wide.x1, 2); break;
      case 2: EXPECT_NEAR(narrow.x1, wide.x1, 1); break;
    }
  }
}

TEST(CaptionDraw, UnknownFontFallsBackAndDraws) {
  Caption c(99000, kW, kH, kLength);
  setSubtitleEffectFontName(c.handle(), "No Such Font Family 4711");
  EXPECT_GT(c.textWidth(), 0);
  EXPECT_FALSE(c.draw(0).blank());
}

// The frame keeps what the text does not cover, and an empty text keeps the
// caption from drawing at all.
TEST(CaptionDraw, OnlyTheTextIsComposited) {
  Caption c(99000, kW, kH, kLength);
  const Picture p = c.draw(0);
  const Box ink = InkBox(p);
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(ink.x0, 0);
  EXPECT_LT(ink.x1, kW - 1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x < ink.x0 || x > ink.x1 || y < ink.y0 || y > ink.y1) {
        ASSERT_TRUE(p.isBack(x, y));
      }
  setSubtitleEffectText(c.handle(), "");
  EXPECT_TRUE(c.draw(0).blank());
}

// The same frame memory is drawn into again after the size changes; odd sizes
// and a frame of 0 x 0 are handled.
TEST(CaptionDraw, FrameSizeChangesAndBadSizes) {
  Caption c(99010, 0, 0, kLength);
  std::vector<uint8_t> frame(64 * 48 * 4, 0);
  EXPECT_EQ(SubtitleEffectProcess(c.handle(), frame.data(), kLength / 2), 0);  // 0 x 0: nothing
  for (auto [w, h] : {std::pair{64, 48}, std::pair{32, 24}, std::pair{-3, 5}, std::pair{1, 1}}) {
    EXPECT_EQ(SetSubtitleEffectArgs(c.handle(), w, h, kLength), 0);
    EXPECT_EQ(SubtitleEffectProcess(c.handle(), frame.data(), kLength / 2), 0);
  }
  setSubtitleEffectFontSize(c.handle(), 0);
  setSubtitleEffectFontSize(c.handle(), -40);
  setSubtitleEffectFontSize(c.handle(), 1 << 30);
  setSubtitleEffectTextPosition(c.handle(), 2147483647, -2147483647);
  EXPECT_EQ(SetSubtitleEffectArgs(c.handle(), 64, 48, INT64_MAX), 0);
  EXPECT_EQ(SubtitleEffectProcess(c.handle(), frame.data(), INT64_MAX), 0);
}

// Every kind of line break starts a new line, as a plain line feed does.
TEST(CaptionDraw, LineBreakKinds) {
  auto picture = [](const char* text) {
    Caption c(99000, kW, 200, kLength);
    setSubtitleEffectText(c.handle(), text);
    return c.draw(0);
  };
  const Picture lf = picture("Top line\nBottom");
  EXPECT_FALSE(IsShifted(picture("Top line Bottom"), lf, 0, 0));
  for (const char* text : {"Top line\r\nBottom", "Top line\rBottom", "Top line\xE2\x80\xA8" "Bottom"})
    EXPECT_TRUE(IsShifted(lf, picture(text), 0, 0)) << text;
}

// Size and place given in a design frame follow the frame drawn on: twice the
// frame, twice the text and twice as far from the corner. Without a design
// frame they are pixels of the frame drawn on.
TEST(CaptionDraw, ADesignFrameScalesSizeAndPlace) {
  struct Case {
    bool design;
    int width, height;
    double scale;  // of the text and its place against the 320 x 160 frame
  } cases[] = {{true, 320, 160, 1}, {true, 640, 320, 2}, {true, 960, 480, 3}, {false, 640, 320, 1}};
  Box reference;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.width) + (k.design ? " with" : " without") + " a design frame");
    Caption c(99000, k.width, k.height, kLength);
    setSubtitleEffectText(c.handle(), "Hg");
    setSubtitleEffectNoWrap(c.handle(), 0);
    setSubtitleEffectVerticalAlignment(c.handle(), 0);
    setSubtitleEffectTextPosition(c.handle(), 40, 20);
    if (k.design) {
      ASSERT_EQ(SetSubtitleEffectDesignSize(c.handle(), 320, 160), 0);
    }
    const Box ink = InkBox(c.draw(0));
    ASSERT_FALSE(ink.empty());
    if (reference.empty()) reference = ink;
    EXPECT_NEAR(ink.y1 - ink.y0, (reference.y1 - reference.y0) * k.scale, 2 * k.scale);
    EXPECT_NEAR(ink.x0, reference.x0 * k.scale, 2 * k.scale);
    EXPECT_NEAR(ink.y0, reference.y0 * k.scale, 2 * k.scale);
  }
  EXPECT_EQ(SetSubtitleEffectDesignSize(nullptr, 320, 160), -1);
}
