// The effect table through the exported functions: order, names, types,
// default and clamped arguments, processing of odd and tiny frames, unknown
// ids and null handles, and the log entry of a refused frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "FxFrame.h"
#include "TempPath.h"

namespace {

// Checks the exported effect functions against one expected table, in which each row gives an
// effect's id, name, type and arguments read back by default and after extreme input. Most tests
// loop over that table and create fresh instances, so no argument or work memory carries over from
// one row to the next. Argument checks share one helper that fills a record with 777 before
// reading, which shows both what was written and what was left alone. The log test instead depends
// on order, since its second check expects the text of the first refusal right before its own.
constexpr int32_t S = 777;  // left in place by GetArgs
// Both lie far outside every limit in the table (the widest are -200 and 360), so what reads back
// is the effect's own bound and not the value passed in.
constexpr int32_t kLowest = -100000, kHighest = 100000;

// The length of the three lists is also the number of arguments the effect uses; empty lists mean
// that GetArgs must write nothing.
struct Row {
  int id;
  const char* name;
  int type;
  std::vector<int32_t> defaults;  // GetArgs after creation
  std::vector<int32_t> lows;      // GetArgs after SetArgs with kLowest (arg 0 kept for map kinds)
  std::vector<int32_t> highs;     // after SetArgs with kHighest
  // -1 for Brightness, whose lows and highs therefore equal its default of -50: a refused call
  // must leave the arguments unchanged.
  int setResult = 0;              // of those two SetArgs calls
  int fixedArg0 = 0;              // nonzero: argument 0 is passed as this instead
  bool checksInput = true;        // logs and returns -1 for a null frame or empty size
};

// Row order is part of the expectation: row i must match FxBank_EffectID(i). The ids are not
// sorted, for instance 1005 follows 1036, so a new row goes where the library lists it.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {1001, "Box", 6, {10}, {1}, {10}},
      {1002, "Canny", 6, {60, 80}, {0, 0}, {100, 100}},
      {1003, "Min Filter", 6, {3}, {2}, {10}},
      {1006, "Dilate", 6, {2}, {2}, {10}},
      {1007, "Erode", 6, {4}, {2}, {10}},
      {1008, "Edge Detect", 6, {0, 0}, {0, 0}, {6, 1}},
      {1010, "Film Mono", 6, {}, {}, {}},
      {1011, "Guess", 6, {0}, {0}, {1}},
      {1012, "Linear", 6, {2}, {1}, {10}},
      {1034, "Emboss", 6, {10}, {-200}, {200}},
      {1035, "Old Film", 6, {}, {}, {}},
      {1036, "Gray", 6, {}, {}, {}},
      {1005, "Color Average", 0, {3}, {1}, {16}},
      {1004, "Color Emphase", 0, {3}, {1}, {16}},
      {1013, "Brightness", 0, {-50}, {-50}, {-50}, -1},
      {1009, "Gamma", 0, {2}, {-10}, {10}},
      {1015, "Mirror Vertical", 0, {0}, {0}, {2}},
      {1014, "Mirror Horizontal", 0, {1}, {0}, {2}},
      {1016, "Mirror Both", 0, {2}, {0}, {2}},
      {1017, "Rotate 60", 0, {60}, {0}, {360}},
      {1018, "Rotate 90", 0, {90}, {0}, {360}},
      {1019, "Rotate 180", 0, {180}, {0}, {360}},
      {1020, "Rotate 270", 0, {270}, {0}, {360}},
      {1031, "Contrast", 0, {2}, {-200}, {200}},
      {1033, "Saturation", 0, {2}, {-200}, {200}},
      {1040, "BrightnessAndContrastAndSaturation", 0, {0, 0, 0}, {-200, -200, -200}, {200, 200, 200}},
      {1050, "Explode", 6, {0, 6, 2}, {0, 1, 2}, {0, 30, 2}, 0, 0, false},
      {1051, "Faceted", 6, {1, 3, 16}, {1, 1, 2}, {1, 3, 16}, 0, 1, false},
      {1052, "Eye", 6, {2, 70, 2}, {2, 0, 2}, {2, 100, 2}, 0, 2, false},
      {1053, "Whirl", 6, {3, 50, 0}, {3, 0, 0}, {3, 100, 10}, 0, 3, false},
      {1054, "Shear", 6, {-10, -10}, {-50, -50}, {50, 50}, 0, 0, false},
      {1055, "Rand", 6, {0, 0, 8}, {1, 0, 0}, {1, 255, 255}, 0, 0, false},
      {1056, "Max Filter", 6, {3}, {2}, {10}, 0, 0, false},
      {1057, "Median", 6, {7}, {1}, {10}, 0, 0, false},
      {1058, "Wiener", 6, {3, 5, 5, 5}, {3, 0, 0, 0}, {10, 9, 9, 9}, 0, 0, false},
      {1059, "Film Color", 6, {}, {}, {}, 0, 0, false},
      {1060, "Red", 6, {}, {}, {}, 0, 0, false},
      {1061, "Green", 6, {}, {}, {}, 0, 0, false},
      {1062, "Blue", 6, {}, {}, {}, 0, 0, false},
      {1063, "Yellow", 6, {}, {}, {}, 0, 0, false},
      {1064, "Pink", 6, {}, {}, {}, 0, 0, false},
      {1065, "Purple", 6, {}, {}, {}, 0, 0, false},
      {1066, "Old Picture", 6, {}, {}, {}, 0, 0, false},
      {1067, "De-noise", 0, {}, {}, {}, 0, 0, false},
  };
  return rows;
}

// GetArgs into a record of sentinels: the used arguments are written, the rest kept.
void ExpectArgs(void* fx, const std::vector<int32_t>& expected) {
  EffectArgs got = Args({}, S);
  ASSERT_EQ(FxBank_GetEffectArgs(fx, &got), 0);
  for (int i = 0; i < 6; ++i) {
    // For Canny's defaults {60, 80}, arguments 0 and 1 must be 60 and 80, and 2 to 5 must still be
    // 777.
    const int32_t want = i < static_cast<int>(expected.size()) ? expected[i] : S;
    EXPECT_EQ(got.arg[i], want) << "argument " << i;
  }
}

TEST(EffectTable, OrderNamesAndTypes) {
  ASSERT_EQ(FxBank_AllEffectCount(), 44);
  EXPECT_EQ(icount, 44);
  // Fatal on a mismatch, because the loop below indexes the rows up to 43 without a check.
  ASSERT_EQ(Rows().size(), 44u);
  for (int i = 0; i < 44; ++i) {
    const Row& r = Rows()[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(FxBank_EffectID(i), r.id);
    EXPECT_EQ(FxBank_EffectType(r.id), r.type);
    ASSERT_NE(FxBank_EffectName(r.id), nullptr);
    EXPECT_STREQ(FxBank_EffectName(r.id), r.name);
  }
  // The first index past either end gives -1 rather than an id.
  EXPECT_EQ(FxBank_EffectID(-1), -1);
  EXPECT_EQ(FxBank_EffectID(44), -1);
}

TEST(EffectTable, DefaultArgumentsReadBack) {
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.name);
    Instance fx = NewEffect(r.id);
    ASSERT_NE(fx, nullptr);
    ExpectArgs(fx.get(), r.defaults);
  }
}

TEST(EffectTable, ArgumentsClampAtBothEnds) {
  for (const Row& r : Rows()) {
    for (bool high : {false, true}) {
      SCOPED_TRACE(testing::Message() << r.name << (high ? " high" : " low"));
      // A new instance for each end, so the high result cannot be left over from the low one.
      // Rotate 60 starts at 60 and must read back 0, then 360.
      Instance fx = NewEffect(r.id);
      EffectArgs in = Args({}, high ? kHighest : kLowest);
      // The id range is tested as well because Explode's fixed value is 0, which the first
      // condition alone would take for none.
      if (r.fixedArg0 != 0 || (r.id >= 1050 && r.id <= 1053)) in.arg[0] = r.fixedArg0;
      EXPECT_EQ(FxBank_SetEffectArgs(fx.get(), &in), r.setResult);
      ExpectArgs(fx.get(), high ? r.highs : r.lows);
    }
  }
}

TEST(EffectTable, ProcOnOddTinyAndAlternatingFrameSizes) {
  // Each instance alternates sizes, so work memory made for one size must
  // never serve another (the sanitizer build watches for overruns).
  const std::pair<int, int> sizes[] = {{33, 17}, {1, 1}, {64, 48}, {1, 9}, {9, 1}, {33, 17}, {2, 2}};
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.name);
    // Created outside the size loop: one instance has to take all seven sizes in turn, including a
    // return to 33 x 17 after smaller frames.
    Instance fx = NewEffect(r.id);
    for (auto [w, h] : sizes) {
      Frame f(w, h);
      f.Gradient();
      EXPECT_EQ(Proc(fx, f), 0) << w << "x" << h;
    }
  }
}

TEST(EffectTable, UnknownIdsAndNullHandles) {
  // Values from the gaps between the table's ids and from just past its ends, such as 1021 and
  // 1030 between 1020 and 1031, and 1068 after the last.
  for (int id : {0, -1, 1000, 1021, 1030, 1032, 1037, 1041, 1049, 1068, 2000}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(FxBank_NewInstance(id), nullptr);
    EXPECT_EQ(FxBank_EffectType(id), -1);
    EXPECT_EQ(FxBank_EffectName(id), nullptr);
  }
  EffectArgs a = Args({1, 2, 3});
  Frame f(4, 4);
  EXPECT_EQ(FxBank_SetEffectArgs(nullptr, &a), -1);
  EXPECT_EQ(FxBank_GetEffectArgs(nullptr, &a), -1);
  EXPECT_EQ(FxBank_Proc(nullptr, f.data.data(), 4, 4), -1);
  // Returns nothing to compare; the test passes this point if the call comes back.
  FxBank_Destory(nullptr);
  // A null argument record is refused as well.
  Instance fx = NewEffect(1001);
  EXPECT_EQ(FxBank_SetEffectArgs(fx.get(), nullptr), -1);
  EXPECT_EQ(FxBank_GetEffectArgs(fx.get(), nullptr), -1);
}

TEST(EffectTable, RefusedFramesAreLeftAlone) {
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.name);
    Instance fx = NewEffect(r.id);
    Frame f(5, 3);
    f.Gradient();
    const Frame before = f;
    EXPECT_EQ(FxBank_Proc(fx.get(), nullptr, 5, 3), -1);
    EXPECT_EQ(FxBank_Proc(fx.get(), f.data.data(), 0, 3), -1);
    EXPECT_EQ(FxBank_Proc(fx.get(), f.data.data(), 5, -1), -1);
    // Covers the two calls that were given the real buffer, one with zero width and one with
    // negative height.
    EXPECT_EQ(f.data, before.data);
  }
}

// Rereads the whole file at each call, so an entry has to be on disk by the time FxBank_Proc
// returns. A file that cannot be opened gives an empty string.
std::string ReadLog() {
  std::ifstream in(FixedTempPath("/tmp/FxBank.log"), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first: with a longer tail the unsigned subtraction would wrap and compare
  // would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(EffectLog, RefusedFramesAreLoggedUnderTheClassName) {
  Instance box = NewEffect(1001);
  Frame f(4, 17);
  ASSERT_EQ(FxBank_Proc(box.get(), f.data.data(), 0, 17), -1);
  std::string log = ReadLog();
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(log.rfind(std::string(44, '=') + "\n", 0), 0u) << "dated banner first";
  EXPECT_TRUE(EndsWith(log, " *** Box Effect Width = 0 Height =17")) << log;

  Instance canny = NewEffect(1002);
  ASSERT_EQ(FxBank_Proc(canny.get(), nullptr, 4, 4), -1);
  log = ReadLog();
  // The tail spans both entries, which shows that the log is appended to, with no line break or
  // banner between them.
  EXPECT_TRUE(EndsWith(log, " *** Box Effect Width = 0 Height =17 *** Canny Effect Src == NULL ")) << log;

  // Messages of the checking effects carry their class names.
  const std::pair<int, const char*> named[] = {
      {1003, "MinFilter"}, {1040, "BrightnessAndContrastAndSaturation"}, {1015, "Mirror"},
      {1019, "Rotate"},    {1036, "Gray"},  {1009, "Gamma"}, {1005, "ColorAverage"}};
  for (auto [id, cls] : named) {
    Instance fx = NewEffect(id);
    ASSERT_EQ(FxBank_Proc(fx.get(), f.data.data(), 3, 0), -1);
    EXPECT_TRUE(EndsWith(ReadLog(), std::string(" *** ") + cls + " Effect Width = 3 Height =0")) << cls;
  }
}

}  // namespace
