// Every transition against its definition, the catalogue queries and their
// refusals, and the times and lengths outside the ordinary range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <string>

#include "CFade.h"
#include "CFire.h"
#include "CPush.h"
#include "Slide.h"
#include "TransitionReference.h"
#include "blendbank/BlendBank.h"

using namespace transitiontest;

namespace {

constexpr int kW = 12;
constexpr int kH = 80;
constexpr int64_t kD = 1000;
constexpr uint8_t kColourA[4] = {40, 90, 200, 255};
constexpr uint8_t kColourB[4] = {220, 30, 60, 255};

struct Instance {
  TransitionHandle h;
  Instance(int id, int w, int h_, int64_t d) : h(GetTransitionByID(id, w, h_, d)) {}
  ~Instance() { TransitionDestory(h); }
};

// The expected result of transition `id` at t on frames A and B (B as given
// to the call), and B as the call leaves it. `heat` feeds the fire.
Frame Expected(int id, const Frame& A, Frame& B, int w, int h, int64_t t, int64_t d, HeatModel* heat) {
  if (id >= 90000 && id <= 90007)
    return Compose(A, B, w, h, [&](int x, int y) { return SlideSource(id - 90000, w, h, t, d, x, y); });
  if (id >= 90010 && id <= 90013)
    return Compose(A, B, w, h, [&](int x, int y) { return PushSource(id - 90010, w, h, t, d, x, y); });
  if (id == 90020) {  // flat B: the rectangle takes B's colour exactly
    const int64_t sw = Clamp(t * w / d, 1, w), sh = Clamp(t * h / d, 1, h);
    const int64_t x0 = (w - sw) / 2, y0 = (h - sh) / 2;
    return Compose(A, B, w, h, [&](int x, int y) {
      const bool in = x >= x0 && x < x0 + sw && y >= y0 && y < y0 + sh;
      return Source{in, x, y};
    });
  }
  if (id == 90030) {
    const uint8_t a = uint8_t((t * 255 / d) & 0xFF);
    Frame out = A;
    for (size_t i = 0; i < out.size(); i += 4) {
      B[i + 3] = a;
      if (a == 0) continue;
      if (a == 255) {
        std::memcpy(&out[i], &B[i], 4);
        continue;
      }
      for (int c = 0; c < 3; ++c) out[i + c] = BlendByte(A[i + c], B[i + c], a);
    }
    return out;
  }
  if (id == 90031) {
    const int64_t b = t * 510 / d;
    Frame out = A;
    if (b <= 254) {
      for (size_t i = 0; i < out.size(); i += 4)
        for (int c = 0; c < 3; ++c) out[i + c] = AddSat(A[i + c], int(b));
      return out;
    }
    for (size_t i = 0; i < B.size(); i += 4)
      for (int c = 0; c < 3; ++c) B[i + c] = AddSat(B[i + c], int(510 - b));
    return B;
  }
  return FireFrame(A, B, w, h, id == 90040 ? 0 : 1, t, d, *heat);
}

bool PatternedRow(int id) { return id < 90020 || id >= 90040; }

}  // namespace

// All seventeen transitions at the start, the middle, the end and one odd
// moment, on small frames, byte for byte.
TEST(Transitions, EveryTransitionFollowsItsDefinition) {
  for (int row = 0; row < GetTransitionCount(); ++row) {
    const int id = GetTransitionID(row);
    for (int64_t t : {int64_t(0), kD / 2, kD, kD / 3}) {
      Frame A = PatternedRow(id) ? Pattern(kW, kH, 0x40, 255) : Flat(kW, kH, kColourA);
      Frame B = PatternedRow(id) ? Pattern(kW, kH, 0x80, 200) : Flat(kW, kH, kColourB);
      if (id == 90031) B = Pattern(kW, kH, 0x80, 200);
      const Frame A0 = A;
      Frame expectedB = B;
      std::srand(1234 + unsigned(t));
      Instance tr(id, kW, kH, kD);
      ASSERT_NE(tr.h, nullptr) << id;
      ASSERT_EQ(TransitionProc(tr.h, A.data(), B.data(), t), 0);
      std::srand(1234 + unsigned(t));
      HeatModel heat(kW);
      const Frame expected = Expected(id, A0, expectedB, kW, kH, t, kD, &heat);
      EXPECT_EQ(A, expected) << GetTransitionName(id) << " t=" << t;
      EXPECT_EQ(B, expectedB) << GetTransitionName(id) << " t=" << t;
    }
  }
}

// Both fades at every position from 0 to the end (every alpha and every
// brightness level), on frames of odd widths with every byte random (B's
// alpha included), byte for byte, A and B both.
TEST(Transitions, FadesAtEveryPositionOnOddSizes) {
  constexpr int64_t d = 510;
  std::mt19937 gen(17);
  auto random = [&](int w, int h) {
    Frame f(size_t(w) * h * 4);
    for (auto& b : f) b = uint8_t(gen() & 0xFF);
    return f;
  };
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{5, 3}, std::pair{17, 2}, std::pair{33, 1}})
    for (int id : {90030, 90031}) {
      Instance tr(id, w, h, d);
      ASSERT_NE(tr.h, nullptr);
      const Frame A0 = random(w, h), B0 = random(w, h);
      for (int64_t t = 0; t <= d; ++t) {
        Frame A = A0, B = B0, expectedB = B0;
        ASSERT_EQ(TransitionProc(tr.h, A.data(), B.data(), t), 0);
        const Frame expected = Expected(id, A0, expectedB, w, h, t, d, nullptr);
        ASSERT_EQ(A, expected) << GetTransitionName(id) << " " << w << "x" << h << " t=" << t;
        ASSERT_EQ(B, expectedB) << GetTransitionName(id) << " " << w << "x" << h << " t=" << t;
      }
    }
}

// The fire's heat map carries over from frame to frame.
TEST(Transitions, FireAdvancesItsHeatMapEveryFrame) {
  for (int id : {90040, 90041}) {
    std::srand(99);
    Instance tr(id, kW, kH, kD);
    std::srand(99);
    HeatModel heat(kW);
    std::srand(7);  // the transition draws from wherever the generator stands
    for (int64_t t = 0; t <= kD; t += 125) {
      Frame A = Pattern(kW, kH, 0x40, 255), B = Pattern(kW, kH, 0x80, 200);
      const Frame A0 = A;
      Frame B0 = B;
      const unsigned seed = unsigned(std::rand());
      std::srand(seed);
      TransitionProc(tr.h, A.data(), B.data(), t);
      std::srand(seed);
      EXPECT_EQ(A, Expected(id, A0, B0, kW, kH, t, kD, &heat)) << id << " t=" << t;
    }
  }
}

TEST(Transitions, FirePalette) {
  const auto& palette = CFire::Palette();
  for (int v = 0; v < 256; ++v) {
    int e[4];
    PaletteEntry(v, e);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(palette[v][c], e[c]) << v << ":" << c;
    if (v >= 64) {
      EXPECT_EQ(palette[v][3], 255) << v;
    }
  }
}

// The cases the definitions single out.
TEST(Transitions, NamedMoments) {
  const Frame PA = Pattern(kW, kH, 0x40, 255), PB = Pattern(kW, kH, 0x80, 200);
  auto run = [&](int id, int64_t t, Frame A, Frame B, Frame* bAfter = nullptr) {
    Instance tr(id, kW, kH, kD);
    TransitionProc(tr.h, A.data(), B.data(), t);
    if (bAfter) *bAfter = B;
    return A;
  };
  const size_t row = kW * 4;
  {  // Slide top to bottom at t = 0 already shows B's last row at the top; at D it is B.
    const Frame r = run(90000, 0, PA, PB);
    EXPECT_EQ(0, std::memcmp(r.data(), PB.data() + (kH - 1) * row, row));
    EXPECT_EQ(0, std::memcmp(r.data() + row, PA.data() + row, (kH - 1) * row));
    EXPECT_EQ(run(90000, kD, PA, PB), PB);
  }
  // Slide left to right and right to left at t = 0 leave A unchanged.
  EXPECT_EQ(run(90002, 0, PA, PB), PA);
  EXPECT_EQ(run(90003, 0, PA, PB), PA);
  {  // Push top to bottom half-way: B's lower half on top, A's upper half below.
    const Frame r = run(90010, kD / 2, PA, PB);
    EXPECT_EQ(0, std::memcmp(r.data(), PB.data() + (kH / 2) * row, (kH / 2) * row));
    EXPECT_EQ(0, std::memcmp(r.data() + (kH / 2) * row, PA.data(), (kH / 2) * row));
  }
  {  // Room in: B squeezed to one pixel at the centre at t = 0; B whole at D.
    const Frame fa = Flat(kW, kH, kColourA), fb = Flat(kW, kH, kColourB);
    const Frame r = run(90020, 0, fa, fb);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool centre = x == (kW - 1) / 2 && y == (kH - 1) / 2;
        EXPECT_EQ(0, std::memcmp(&r[(y * kW + x) * 4], centre ? kColourB : kColourA, 4)) << x << "," << y;
      }
    EXPECT_EQ(run(90020, kD, PA, PB), PB);
  }
  {  // Cross-fade half-way: colour bytes half-way, B's alpha 127.
    Frame bAfter;
    const Frame r = run(90030, kD / 2, Flat(kW, kH, kColourA), Flat(kW, kH, kColourB), &bAfter);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(r[c], (kColourA[c] + kColourB[c]) / 2, 1) << c;
    for (size_t i = 3; i < bAfter.size(); i += 4) ASSERT_EQ(bAfter[i], 127);
  }
  {  // Through white: white at b = 255, B unchanged at D.
    const Frame r = run(90031, kD / 2, PA, PB);
    for (size_t i = 0; i < r.size(); i += 4) {
      ASSERT_EQ(r[i] & r[i + 1] & r[i + 2], 255);
      ASSERT_EQ(r[i + 3], 200);  // B's alpha
    }
    EXPECT_EQ(run(90031, kD, PA, PB), PB);
  }
  // Fire from the top at t = 0 leaves A unchanged.
  EXPECT_EQ(run(90041, 0, PA, PB), PA);
  {  // Fire from the bottom at t = 0: B only in the last row, flames on the 64 rows above.
    const Frame r = run(90040, 0, PA, PB);
    EXPECT_EQ(0, std::memcmp(r.data() + (kH - 1) * row, PB.data() + (kH - 1) * row, row));
    EXPECT_EQ(0, std::memcmp(r.data(), PA.data(), (kH - 65) * row));
    EXPECT_NE(0, std::memcmp(r.data() + (kH - 2) * row, PA.data() + (kH - 2) * row, row));
  }
}

TEST(Transitions, Catalogue) {
  EXPECT_EQ(GetTransitionCount(), 17);
  const int ids[17] = {90000, 90001, 90002, 90003, 90004, 90005, 90006, 90007, 90010,
                       90011, 90012, 90013, 90020, 90040, 90041, 90030, 90031};
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(GetTransitionID(i), ids[i]);
    EXPECT_EQ(GetTransitionType(ids[i]), i >= 15 ? 1 : 0) << ids[i];
    ASSERT_NE(GetTransitionName(ids[i]), nullptr);
  }
  EXPECT_STREQ(GetTransitionName(90000), "Slide top to bottom");
  EXPECT_STREQ(GetTransitionName(90020), "RoomIn");
  EXPECT_STREQ(GetTransitionName(90040), "fire from bottom to top");
  EXPECT_STREQ(GetTransitionName(90031), "fade brightness between two media");
  EXPECT_EQ(GetTransitionID(16), 90031);
  EXPECT_EQ(GetTransitionID(17), -1);
  EXPECT_EQ(GetTransitionID(-1), -1);
  for (int id : {90008, 90014, 90032, 0, -1}) {
    EXPECT_EQ(GetTransitionByID(id, 8, 8, kD), nullptr) << id;
    EXPECT_EQ(GetTransitionType(id), -1) << id;
    EXPECT_EQ(GetTransitionName(id), nullptr) << id;
  }
}

TEST(Transitions, Refusals) {
  Frame A = Pattern(8, 8, 1, 255), B = Pattern(8, 8, 2, 255);
  EXPECT_EQ(TransitionProc(nullptr, A.data(), B.data(), 0), -1);
  TransitionDestory(nullptr);
  {
    Instance tr(90000, 8, 8, kD);
    EXPECT_EQ(TransitionProc(tr.h, nullptr, B.data(), 0), -1);
    EXPECT_EQ(TransitionProc(tr.h, A.data(), nullptr, 0), -1);
  }
  // Sizes that cannot be a frame.
  for (auto [w, h] : {std::pair{0, 8}, std::pair{8, 0}, std::pair{-1, 8}, std::pair{70000, 70000}})
    EXPECT_EQ(GetTransitionByID(90040, w, h, kD), nullptr) << w << "x" << h;
  // Subtypes a class does not know: Proc says so, TransitionProc still 0, A unchanged.
  struct Case {
    CTransitionBase* (*make)(int64_t, int, int, int);
    int subtype;
  } cases[] = {{&Slide::CreateInstance, 8}, {&Slide::CreateInstance, -1}, {&CPush::CreateInstance, 4},
               {&CFade::CreateInstance, 2}};
  for (const Case& k : cases) {
    CTransitionBase* tr = k.make(kD, 8, 8, k.subtype);
    Frame a = A, b = B;
    EXPECT_EQ(tr->Proc(a.data(), b.data(), kD / 2), -1) << k.subtype;
    EXPECT_EQ(TransitionProc(tr, a.data(), b.data(), kD / 2), 0);
    EXPECT_EQ(a, A);
    TransitionDestory(tr);
  }
}

// Times outside 0..D count as 0 or D; a length of 0 or less gives the end
// state. Each call works on frames of exactly the frame size, so the
// sanitizers see any write outside them.
TEST(Transitions, TimesAndLengthsOutsideTheRange) {
  struct Call {
    int64_t d, t;
    int64_t asD, asT;  // the call it must equal
  } calls[] = {{kD, -5 * kD, kD, 0}, {kD, INT64_MIN, kD, 0},  {kD, 3 * kD, kD, kD}, {kD, INT64_MAX, kD, kD},
               {0, 0, kD, kD},       {0, kD, kD, kD},         {-kD, 7, kD, kD},     {INT64_MIN, 0, kD, kD}};
  for (int row = 0; row < GetTransitionCount(); ++row) {
    const int id = GetTransitionID(row);
    for (const Call& c : calls) {
      Frame A = Pattern(kW, kH, 0x40, 255), B = Pattern(kW, kH, 0x80, 200);
      Frame A2 = A, B2 = B;
      std::srand(5);
      Instance odd(id, kW, kH, c.d);
      std::srand(5);
      Instance plain(id, kW, kH, c.asD);
      std::srand(6);
      TransitionProc(odd.h, A.data(), B.data(), c.t);
      std::srand(6);
      TransitionProc(plain.h, A2.data(), B2.data(), c.asT);
      EXPECT_EQ(A, A2) << GetTransitionName(id) << " d=" << c.d << " t=" << c.t;
      EXPECT_EQ(B, B2) << GetTransitionName(id) << " d=" << c.d << " t=" << c.t;
    }
  }
}

// Long lengths do not overflow, and the smallest frames work.
TEST(Transitions, LongLengthsAndTinyFrames) {
  for (int row = 0; row < GetTransitionCount(); ++row) {
    const int id = GetTransitionID(row);
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 70}, std::pair{3, 1}, std::pair{2, 2}}) {
      for (int64_t d : {int64_t(1), INT64_MAX}) {
        Frame A = Pattern(w, h, 0x40, 255), B = Pattern(w, h, 0x80, 200);
        Instance tr(id, w, h, d);
        ASSERT_NE(tr.h, nullptr);
        for (int64_t t : {int64_t(0), d / 3, d / 2, d - 1, d})
          EXPECT_EQ(TransitionProc(tr.h, A.data(), B.data(), t), 0);
        Frame end = A;
        TransitionProc(tr.h, end.data(), B.data(), d);
      }
    }
  }
  // Half-way through a very long slide is half-way.
  Frame A = Pattern(kW, kH, 0x40, 255), B = Pattern(kW, kH, 0x80, 200);
  const Frame A0 = A;
  Instance tr(90000, kW, kH, INT64_MAX);
  TransitionProc(tr.h, A.data(), B.data(), INT64_MAX / 2);
  EXPECT_EQ(A, Compose(A0, B, kW, kH, [&](int x, int y) {
              return y < kH / 2 - 1 ? Source{true, x, y + kH / 2 + 1} : Source{false, x, y};
            }));
}
