// The arithmetic of the pixel-loop effects and the geometric maps, with the
// numbers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "FxFrame.h"

namespace {

// Pins the arithmetic of the colour effects and the coordinate maps to exact bytes. Single colours
// go through RunPixels, which creates an instance, loads arguments, processes one row and hands
// the colours back; spatial effects use whole frames and a copy of the source, since processing
// overwrites its input. Map results are checked from destination to source: for each output pixel
// the test works out which input pixel it must equal. The combined adjustment is compared both
// with a reference in plain integer code and with the single effects.
struct Bgr {
  int b, g, r;
};

// Runs an effect with the given arguments on a one-row frame of the input
// pixels (alpha 77) and returns the colours.
std::vector<Bgr> RunPixels(int id, const std::vector<int32_t>& args, const std::vector<Bgr>& in) {
  Instance fx = NewEffect(id);
  // Empty args leave the instance on its defaults, as the old film and gray cases need. Otherwise
  // the entries after the given ones are 0, and args must fit into arg.
  if (!args.empty()) {
    EffectArgs a = Args({});
    std::copy(args.begin(), args.end(), a.arg);
    FxBank_SetEffectArgs(fx.get(), &a);
  }
  Frame f(static_cast<int>(in.size()), 1);
  for (size_t i = 0; i < in.size(); ++i) {
    uint8_t* p = f.px(static_cast<int>(i), 0);
    p[0] = static_cast<uint8_t>(in[i].b);
    p[1] = static_cast<uint8_t>(in[i].g);
    p[2] = static_cast<uint8_t>(in[i].r);
    p[3] = 77;
  }
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_EQ(Proc(fx, f), 0);
  std::vector<Bgr> out;
  for (size_t i = 0; i < in.size(); ++i) {
    const uint8_t* p = f.px(static_cast<int>(i), 0);
    out.push_back({p[0], p[1], p[2]});
  }
  return out;
}

struct PixelCase {
  const char* what;
  int id;
  std::vector<int32_t> args;
  Bgr in, expected;
};

TEST(PixelEffects, HandWorkedValues) {
  // Contrast moves a byte away from 127 by |v - 127| * 2 * level / 255, cut to a whole number: at
  // 200, byte 100 moves by 27 * 400 / 255 = 42 to 58, and byte 200 moves by 114 and stops at 255.
  // Saturation -128 gives the factor 2 * -128 + 255 = -1; (-v) >> 8 is -1 for v from 1 to 255 but
  // 0 for v = 0, so a zero byte ends one higher than the others.
  const PixelCase cases[] = {
      {"contrast 200: 200 -> 255, 100 -> 58, 127 kept", 1031, {200}, {200, 100, 127}, {255, 58, 127}},
      {"contrast 0 leaves the frame", 1031, {0}, {200, 100, 3}, {200, 100, 3}},
      {"contrast -200 pulls towards 127", 1031, {-200}, {200, 100, 127}, {86, 142, 127}},
      {"saturation 0 leaves the frame", 1033, {0}, {10, 200, 90}, {10, 200, 90}},
      {"saturation -128: every byte above 0 becomes the mean", 1033, {-128}, {30, 60, 90}, {60, 60, 60}},
      {"saturation -128: a byte of 0 becomes the mean plus 1", 1033, {-128}, {0, 30, 90}, {41, 40, 40}},
      {"old film on white", 1035, {}, {255, 255, 255}, {235, 255, 255}},
      {"old film on black", 1035, {}, {0, 0, 0}, {0, 15, 35}},
      {"gray: mean rounded down", 1036, {}, {10, 20, 31}, {20, 20, 20}},
      {"film colour: negative", 1059, {}, {0, 100, 255}, {255, 155, 0}},
      {"brightness 255 turns white", 1013, {255}, {0, 100, 255}, {255, 255, 255}},
      {"brightness -50 darkens, stopping at 0", 1013, {-50}, {30, 100, 255}, {0, 50, 205}},
      {"combined: brightness -30 only", 1040, {-30, 0, 0}, {20, 100, 255}, {0, 70, 225}},
      {"combined: contrast 200 as the contrast effect", 1040, {0, 200, 0}, {200, 100, 127}, {255, 58, 127}},
      {"combined: saturation -128 as the saturation effect", 1040, {0, 0, -128}, {0, 30, 90}, {41, 40, 40}},
      {"colour average once", 1005, {1}, {0, 0, 240}, {31, 31, 181}},
      {"colour emphasis once: grey moves by the offsets only", 1004, {1}, {100, 100, 100}, {100, 99, 100}},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Bgr> out = RunPixels(c.id, c.args, {c.in});
    EXPECT_EQ(out[0].b, c.expected.b);
    EXPECT_EQ(out[0].g, c.expected.g);
    EXPECT_EQ(out[0].r, c.expected.r);
  }
}

TEST(PixelEffects, AlphaIsKeptByTheColourEffects) {
  for (int id : {1031, 1033, 1035, 1036, 1059, 1013, 1040, 1034, 1060}) {
    Instance fx = NewEffect(id);
    Frame f(7, 5);
    f.Gradient();
    const Frame before = f;
    ASSERT_EQ(Proc(fx, f), 0);
    for (size_t i = 3; i < f.data.size(); i += 4) ASSERT_EQ(f.data[i], before.data[i]) << id;
  }
}

TEST(PixelEffects, CombinedBrightnessDarkensEveryFrameAlike) {
  Instance fx = NewEffect(1040);
  Set(fx, {-30, 0, 0});
  // Both frames go through one instance, so a level that added up between frames would give 40
  // instead of 70 the second time.
  for (int frame = 0; frame < 2; ++frame) {
    Frame f(4, 4);
    f.Fill(100, 120, 140, 255);
    ASSERT_EQ(Proc(fx, f), 0);
    EXPECT_EQ(f.px(2, 2)[0], 70);
    EXPECT_EQ(f.px(2, 2)[2], 110);
  }
}

TEST(Emboss, FlatAreaGivesTheOffsetButTheLastRowAndColumn) {
  Instance fx = NewEffect(1034);  // offset 10
  Frame f(6, 4);
  f.Fill(90, 90, 90, 200);
  ASSERT_EQ(Proc(fx, f), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(f.px(x, y)[c], (x == 5 || y == 3) ? 90 : 10) << x << "," << y;
}

TEST(Emboss, ReadsTheNeighbourBeforeRewritingIt) {
  Instance fx = NewEffect(1034);
  Set(fx, {5});
  Frame f(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) f.px(x, y)[0] = static_cast<uint8_t>(10 * (x + 3 * y) + 20);
  ASSERT_EQ(Proc(fx, f), 0);
  // Every difference with the original lower-right neighbour is -40: with
  // offset 5 it saturates to 0, with offset 200 it gives 160 everywhere.
  EXPECT_EQ(f.px(0, 0)[0], 0);
  // Offset 200 keeps the result clear of both clamps, so the order of work becomes visible: (0, 0)
  // gives 20 - 60 + 200 = 160, but would give 60 if its neighbour (1, 1) had already been
  // rewritten to 160.
  Set(fx, {200});
  Frame g(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) g.px(x, y)[0] = static_cast<uint8_t>(10 * (x + 3 * y) + 20);
  ASSERT_EQ(Proc(fx, g), 0);
  EXPECT_EQ(g.px(0, 0)[0], 160);
  EXPECT_EQ(g.px(1, 0)[0], 160);
  EXPECT_EQ(g.px(0, 1)[0], 160);
  EXPECT_EQ(g.px(1, 1)[0], 160);
}

struct MaskCase {
  int id;
  bool b, g, r;
};

TEST(ColorMask, KeepsItsChannelsAndAlpha) {
  const MaskCase cases[] = {{1060, false, false, true}, {1061, false, true, false}, {1062, true, false, false},
                            {1063, false, true, true},  {1064, true, false, true},  {1065, true, true, false},
                            {1066, true, false, true}};
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.id);
    Instance fx = NewEffect(c.id);
    Frame f(2, 2);
    f.Fill(11, 22, 33, 44);
    ASSERT_EQ(Proc(fx, f), 0);
    EXPECT_EQ(f.px(1, 1)[0], c.b ? 11 : 0);
    EXPECT_EQ(f.px(1, 1)[1], c.g ? 22 : 0);
    EXPECT_EQ(f.px(1, 1)[2], c.r ? 33 : 0);
    EXPECT_EQ(f.px(1, 1)[3], 44);
  }
}

TEST(ColorMask, IdsOutsideTheMasksAreIgnored) {
  Instance fx = NewEffect(1061);  // green
  // The argument is itself a mask id. 1059 and 1067 lie just outside the range 1060 to 1066: the
  // call still returns 0, but the instance stays on green.
  EXPECT_EQ(Set(fx, {1059}), 0);
  EXPECT_EQ(Set(fx, {1067}), 0);
  Frame f(1, 1);
  f.Fill(11, 22, 33, 44);
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.px(0, 0)[0], 0);
  EXPECT_EQ(f.px(0, 0)[1], 22);
  EXPECT_EQ(Set(fx, {1062}), 0);  // now blue
  // The previous run cleared blue in place, so the frame has to be filled again before blue can be
  // checked.
  f.Fill(11, 22, 33, 44);
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.px(0, 0)[0], 11);
  EXPECT_EQ(f.px(0, 0)[1], 0);
}

TEST(FilmColor, TwiceIsTheIdentity) {
  Instance fx = NewEffect(1059);
  Frame f(9, 7);
  f.Random(3);
  const Frame before = f;
  ASSERT_EQ(Proc(fx, f), 0);
  // Without this check an effect that did nothing would pass as its own inverse.
  EXPECT_NE(f.data, before.data);
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.data, before.data);
}

void ExpectOpaque(const Frame& f) {
  // A failed ASSERT leaves only this helper; the calling test goes on.
  for (size_t i = 3; i < f.data.size(); i += 4) ASSERT_EQ(f.data[i], 255);
}

TEST(Remap, FacetedHalfTurnsWholeTilesOnly) {
  Instance fx = NewEffect(1051);
  ASSERT_EQ(Set(fx, {1, 2, 16}), 0);
  Frame f(40, 20);
  f.Random(9);
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      int sx = x, sy = y;
      if (x < 32 && y < 16) {
        // Two whole tiles of 16 fit across 40 and one fits down 20; the strips left over are not
        // turned. Within a tile both axes are mirrored: x = 18 has tx = 16 and takes 16 + 15 - 2 =
        // 29.
        const int tx = x / 16 * 16;
        sx = tx + 15 - (x - tx);
        sy = 15 - y;
      }
      for (int c = 0; c < 3; ++c) ASSERT_EQ(f.px(x, y)[c], src.px(sx, sy)[c]) << x << "," << y;
    }
  ExpectOpaque(f);
}

TEST(Remap, FacetedQuarterTurnsGoBothWays) {
  // Style 1 then style 3 on the same tiles restores the picture.
  Frame f(8, 8);
  f.Random(10);
  const Frame src = f;
  Instance a = NewEffect(1051), b = NewEffect(1051);
  Set(a, {1, 1, 4});
  Set(b, {1, 3, 4});
  ASSERT_EQ(Proc(a, f), 0);
  // Style 1: (tx + i, ty + j) takes (tx + t - 1 - j, ty + i).
  EXPECT_EQ(f.px(0, 0)[0], src.px(3, 0)[0]);
  // Here t = 4, i = 1 and j = 0, so the source is (0 + 4 - 1 - 0, 0 + 1) = (3, 1).
  EXPECT_EQ(f.px(1, 0)[0], src.px(3, 1)[0]);
  ASSERT_EQ(Proc(b, f), 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(f.px(x, y)[c], src.px(x, y)[c]);
}

TEST(Remap, EyeAtFullStrengthLeavesTheOutsideAndCentre) {
  Instance fx = NewEffect(1052);
  ASSERT_EQ(Set(fx, {2, 100}), 0);
  Frame f(30, 20);
  f.Gradient();
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  const double cx = 15, cy = 10, R = 10;
  int inside = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      for (int c = 0; c < 3; ++c) {
        if (d >= R) {
          ASSERT_EQ(f.px(x, y)[c], src.px(x, y)[c]) << x << "," << y;
        }
      }
      inside += d < R;
    }
  // A disc of radius 10 covers about 314 pixels, so this confirms that the loop above really
  // skipped a lens area.
  EXPECT_GT(inside, 250);
  // The centre maps to itself; inside, the lens magnifies (sources lie nearer
  // the centre).
  for (int c = 0; c < 3; ++c) EXPECT_EQ(f.px(15, 10)[c], src.px(15, 10)[c]);
  // This pixel is 7 from the centre. The gradient rises by almost 9 per column, so a source even
  // one column nearer the centre changes the byte.
  EXPECT_NE(f.px(22, 10)[0], src.px(22, 10)[0]);
  ExpectOpaque(f);
}

TEST(Remap, WhirlWithoutTwistIsTheIdentity) {
  Instance fx = NewEffect(1053);
  ASSERT_EQ(Set(fx, {3, 0, 0}), 0);
  Frame f(31, 18);
  f.Random(12);
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 31; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(f.px(x, y)[c], src.px(x, y)[c]);
  ExpectOpaque(f);
}

TEST(Remap, NewArgumentsShowOnTheNextFrameOfTheSameSize) {
  Instance fx = NewEffect(1053);
  ASSERT_EQ(Set(fx, {3, 0, 0}), 0);
  Frame f(20, 20);
  f.Random(13);
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.px(3, 3)[0], src.px(3, 3)[0]);
  // The frame size stays the same, so a map kept from the first run must be rebuilt because of the
  // arguments alone.
  ASSERT_EQ(Set(fx, {3, 100, 10}), 0);
  Frame g = src;
  ASSERT_EQ(Proc(fx, g), 0);
  int changed = 0;
  for (size_t i = 0; i < g.data.size(); i += 4) changed += g.data[i] != src.data[i];
  EXPECT_GT(changed, 100);
}

TEST(Remap, ExplodeScattersWithinTheRadiusAndRepeatsItsPattern) {
  Instance fx = NewEffect(1050);  // radius 6
  Frame f(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // Each pixel carries its own coordinates in bytes 0 and 1, so the output tells where it was
      // fetched from. Both axes are short enough to fit a byte.
      f.px(x, y)[0] = static_cast<uint8_t>(x);
      f.px(x, y)[1] = static_cast<uint8_t>(y);
    }
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      ASSERT_LE(std::abs(f.px(x, y)[0] - x), 6);
      ASSERT_LE(std::abs(f.px(x, y)[1] - y), 6);
    }
  Frame g = src;
  ASSERT_EQ(Proc(fx, g), 0);
  EXPECT_EQ(g.data, f.data) << "the pattern is drawn once per map";
  ExpectOpaque(f);
}

TEST(Remap, ExplodeOnOnePixelAxesMapsThatAxisToItself) {
  Instance fx = NewEffect(1050);
  for (auto [w, h] : {std::pair{1, 12}, std::pair{12, 1}, std::pair{1, 1}}) {
    Frame f(w, h);
    f.Gradient();
    ASSERT_EQ(Proc(fx, f), 0);
    ExpectOpaque(f);
  }
}

TEST(Remap, UnknownKindLeavesTheFrame) {
  Instance fx = NewEffect(1051);
  // The first argument picks the kind of map. Set accepts the unknown 7 and Proc still returns 0,
  // but even alpha stays as it was, unlike with the known kinds, which make it 255.
  ASSERT_EQ(Set(fx, {7, 1, 1}), 0);
  Frame f(6, 6);
  f.Random(2);
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.data, src.data);
}

TEST(Shear, ZeroLeavesTheColoursAndMakesAlphaOpaque) {
  Instance fx = NewEffect(1054);
  ASSERT_EQ(Set(fx, {0, 0}), 0);
  Frame f(17, 9);
  f.Random(14);
  const Frame src = f;
  ASSERT_EQ(Proc(fx, f), 0);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 17; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(f.px(x, y)[c], src.px(x, y)[c]);
  ExpectOpaque(f);
}

TEST(Shear, DefaultKeepsTheCentreAndBlackensUncoveredCorners) {
  Instance fx = NewEffect(1054);  // -10, -10
  Frame f(40, 40);
  // No input byte is 0, so a black pixel can only be one without a source, and alpha 10 shows that
  // those pixels become opaque too.
  f.Fill(200, 200, 200, 10);
  ASSERT_EQ(Proc(fx, f), 0);
  EXPECT_EQ(f.px(20, 20)[0], 200);
  ExpectOpaque(f);
  int black = 0;
  for (size_t i = 0; i < f.data.size(); i += 4) black += f.data[i] == 0;
  EXPECT_GT(black, 0);
}

}  // namespace

namespace {

// The combined adjustment, written out from its definition with tables.
void ReferenceAdjust(uint8_t* p, int b, int c, int s) {
  int v[3] = {p[0], p[1], p[2]};
  for (int& x : v) x = std::clamp(x + b, 0, 255);
  if (c == 0 && s == 0) {
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(v[k]);
    return;
  }
  const int f = 2 * s + 255;
  // For s below -127 the factor f is negative, and the shift rounds down where a division would
  // cut towards zero: -30 >> 8 is -1, but -30 / 256 is 0.
  auto T = [f](int i) { return (f * i) >> 8; };
  const int mean = (v[0] + v[1] + v[2]) / 3;
  const int base = mean - T(mean);
  for (int& x : v) {
    // s = 0 has to skip this step, because f = 255 is not quite neutral: with a mean of 40, base
    // is 40 - 39 = 1 and a byte of 0 would turn into 1.
    if (s != 0) x = std::max(T(x) + base, 0);
    if (c != 0) {
      const int d = (std::abs(x - 127) * 2 * c) / 255;
      x = x > 127 ? x + d : x - d;
    }
    // The upper clamp waits until after contrast, which may therefore see values above 255. With c
    // = -200, x = 300 becomes 300 - 271 = 29; clamped to 255 beforehand it would become 55.
    x = std::clamp(x, 0, 255);
  }
  for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(v[k]);
}

TEST(CombinedAdjustment, MatchesItsDefinitionOnRandomPixels) {
  const int settings[][3] = {{0, 0, 0},     {-30, 40, 40},  {200, -200, 200}, {-200, 200, -200},
                             {15, 0, -128}, {0, -77, 0},    {0, 0, 131},      {-1, 199, -3},
                             {60, 200, 200}, {-60, -200, -200}};
  for (const auto& set : settings) {
    SCOPED_TRACE(testing::Message() << set[0] << "," << set[1] << "," << set[2]);
    Instance fx = NewEffect(1040);
    EffectArgs a = Args({set[0], set[1], set[2]});
    ASSERT_EQ(FxBank_SetEffectArgs(fx.get(), &a), 0);
    Frame f(64, 48);
    // A negative sum wraps to a large unsigned seed, which is well defined, so each setting gets
    // the same pixels on every run.
    f.Random(static_cast<uint32_t>(set[0] * 7 + set[1] * 3 + set[2]));
    Frame expected = f;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ReferenceAdjust(expected.px(x, y), set[0], set[1], set[2]);
    ASSERT_EQ(Proc(fx, f), 0);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        for (int k = 0; k < 4; ++k) ASSERT_EQ(f.px(x, y)[k], expected.px(x, y)[k]) << x << "," << y;
  }
}

TEST(CombinedAdjustment, AgreesWithTheSingleEffects) {
  Frame base(50, 30);
  base.Random(21);
  for (int level : {-200, -128, -5, 3, 90, 200}) {
    SCOPED_TRACE(level);
    Frame a = base, b = base, c = base, d = base;
    Instance contrast = NewEffect(1031), saturation = NewEffect(1033), combined = NewEffect(1040);
    Set(contrast, {level});
    Set(saturation, {level});
    Set(combined, {0, level, 0});
    ASSERT_EQ(Proc(contrast, a), 0);
    ASSERT_EQ(Proc(combined, b), 0);
    EXPECT_EQ(a.data, b.data);
    // The same instance changes from contrast alone to saturation alone, so this call must also
    // reset the contrast level to 0.
    Set(combined, {0, 0, level});
    ASSERT_EQ(Proc(saturation, c), 0);
    ASSERT_EQ(Proc(combined, d), 0);
    EXPECT_EQ(c.data, d.data);
  }
}

}  // namespace
