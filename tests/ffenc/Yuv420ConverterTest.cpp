// The 4:2:0 conversion of "ffenc" against the scaler library's (bicubic,
// default settings, the same matrix), which it replaces: every plane within 1
// per sample on a table of pictures, in BT.601 and in BT.709; and its AVX2
// path against its SSE2 path, byte for byte.
#include <gtest/gtest.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "MediaProbe.h"
#include "Yuv420Converter.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
};

using PixelRule = std::function<void(int x, int y, uint8_t* bgra)>;

Picture Make(int width, int height, const PixelRule& rule) {
  Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) rule(x, y, &p.bgra[(static_cast<size_t>(y) * width + x) * 4]);
  }
  return p;
}

PixelRule Flat(uint8_t b, uint8_t g, uint8_t r) {
  return [=](int, int, uint8_t* p) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = 255;
  };
}

PixelRule Random(unsigned seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine](int, int, uint8_t* p) {
    for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>((*engine)());
  };
}

// Black and white in one-pixel checks: the largest steps the filters see.
void Checks(int x, int y, uint8_t* p) {
  const uint8_t v = (x + y) % 2 != 0 ? 255 : 0;
  p[0] = p[1] = p[2] = v;
  p[3] = 255;
}

// Saturated colours alternating by row: the chroma filter's overshoot clamps.
void ColourRows(int, int y, uint8_t* p) {
  static const uint8_t kRows[4][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 255}};
  const uint8_t* c = kRows[y % 4];
  p[0] = c[0];
  p[1] = c[1];
  p[2] = c[2];
  p[3] = 0;  // alpha is ignored
}

void Gradient(int x, int y, uint8_t* p) {
  p[0] = static_cast<uint8_t>(x * 7);
  p[1] = static_cast<uint8_t>(y * 3);
  p[2] = static_cast<uint8_t>((x + y) / 2);
  p[3] = 255;
}

struct Planes {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> data;
  uint8_t* plane[3] = {};
  int stride[3] = {};

  Planes(int w, int h) : width(w), height(h) {
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    // Strides wider than the rows, as the encoder's frames have them.
    stride[0] = w + 32;
    stride[1] = stride[2] = cw + 32;
    data.assign(static_cast<size_t>(stride[0]) * h + 2 * static_cast<size_t>(stride[1]) * ch, 0);
    plane[0] = data.data();
    plane[1] = plane[0] + static_cast<size_t>(stride[0]) * h;
    plane[2] = plane[1] + static_cast<size_t>(stride[1]) * ch;
  }
  int PlaneWidth(int i) const { return i == 0 ? width : (width + 1) / 2; }
  int PlaneHeight(int i) const { return i == 0 ? height : (height + 1) / 2; }
};

using Matrix = Yuv420Converter::Matrix;

Planes ConvertWithScaler(const Picture& p, Matrix matrix = Matrix::kBt601) {
  Planes out(p.width, p.height);
  SwsContext* scaler = sws_getContext(p.width, p.height, AV_PIX_FMT_BGRA, p.width, p.height, AV_PIX_FMT_YUV420P,
                                      SWS_BICUBIC, nullptr, nullptr, nullptr);
  EXPECT_NE(scaler, nullptr);
  if (scaler == nullptr) return out;
  const int* table = sws_getCoefficients(matrix == Matrix::kBt709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
  sws_setColorspaceDetails(scaler, table, 0, table, 0, 0, 1 << 16, 1 << 16);
  const uint8_t* in[1] = {p.bgra.data()};
  const int inStride[1] = {p.width * 4};
  sws_scale(scaler, in, inStride, 0, p.height, out.plane, out.stride);
  sws_freeContext(scaler);
  return out;
}

Planes ConvertWithOurs(const Picture& p, bool widePath = Yuv420Converter::HasWidePath(),
                       Matrix matrix = Matrix::kBt601) {
  Planes out(p.width, p.height);
  Yuv420Converter converter(p.width, p.height, matrix);
  converter.UseWidePath(widePath);
  converter.Convert(p.bgra.data(), p.width * 4, out.plane, out.stride);
  return out;
}

// The largest difference per plane, with where it is.
std::string LargestDifferences(const Planes& a, const Planes& b, int& largest) {
  std::string text;
  largest = 0;
  static const char* kNames[3] = {"Y", "U", "V"};
  for (int i = 0; i < 3; ++i) {
    int most = 0, atX = 0, atY = 0;
    for (int y = 0; y < a.PlaneHeight(i); ++y) {
      for (int x = 0; x < a.PlaneWidth(i); ++x) {
        const int d = std::abs(a.plane[i][y * a.stride[i] + x] - b.plane[i][y * b.stride[i] + x]);
        if (d > most) {
          most = d;
          atX = x;
          atY = y;
        }
      }
    }
    largest = std::max(largest, most);
    text += std::string(kNames[i]) + " " + std::to_string(most) + " at (" + std::to_string(atX) + ", " +
            std::to_string(atY) + ") ";
  }
  return text;
}

struct Case {
  const char* name;
  int width;
  int height;
  PixelRule rule;
};

}  // namespace

TEST(Yuv420Converter, MatchesTheScalerWithinOne) {
  const std::vector<Case> cases = {
      {"random 1280x720", 1280, 720, Random(1)},
      {"random 64x48", 64, 48, Random(2)},
      {"random 16x16 (smallest)", 16, 16, Random(3)},
      {"random 18x34 (rows not a multiple of 16)", 18, 34, Random(4)},
      {"random 720x576", 720, 576, Random(5)},
      {"black", 64, 48, Flat(0, 0, 0)},
      {"white", 64, 48, Flat(255, 255, 255)},
      {"grey", 64, 48, Flat(128, 128, 128)},
      {"blue", 48, 32, Flat(255, 0, 0)},
      {"green", 48, 32, Flat(0, 255, 0)},
      {"red", 48, 32, Flat(0, 0, 255)},
      {"one-pixel checks", 160, 120, Checks},
      {"saturated colour rows", 160, 120, ColourRows},
      {"gradient", 320, 240, Gradient},
  };
  for (const Matrix matrix : {Matrix::kBt601, Matrix::kBt709}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (matrix == Matrix::kBt709 ? " in BT.709" : " in BT.601"));
      ASSERT_TRUE(Yuv420Converter::MatchesScalerAt(c.width, c.height));
      const Picture picture = Make(c.width, c.height, c.rule);
      int largest = 0;
      const std::string where =
          LargestDifferences(ConvertWithScaler(picture, matrix),
                             ConvertWithOurs(picture, Yuv420Converter::HasWidePath(), matrix), largest);
      EXPECT_LE(largest, 1) << where;
    }
  }
}

// The same for a frame of a rendered test card, decoded by the ffmpeg tool.
TEST(Yuv420Converter, MatchesTheScalerOnARenderedFrame) {
  bool ok = false;
  const std::string raw = RunAndCapture({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                         "testsrc2=size=640x360:rate=25", "-frames:v", "1", "-pix_fmt", "bgra", "-f",
                                         "rawvideo", "-"},
                                        &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(raw.size(), 640u * 360u * 4u);
  Picture picture{640, 360, std::vector<uint8_t>(raw.begin(), raw.end())};
  int largest = 0;
  const std::string where = LargestDifferences(ConvertWithScaler(picture), ConvertWithOurs(picture), largest);
  EXPECT_LE(largest, 1) << where;
}

// A flat picture gives the video-range values of its matrix exactly.
TEST(Yuv420Converter, FlatColoursGiveTheirVideoRangeValues) {
  struct Expected {
    Matrix matrix;
    uint8_t b, g, r;
    int y, u, v;
  };
  const Expected table[] = {
      {Matrix::kBt601, 0, 0, 0, 16, 128, 128},
      {Matrix::kBt601, 255, 255, 255, 235, 128, 128},
      {Matrix::kBt601, 0, 0, 255, 81, 90, 240},
      {Matrix::kBt601, 0, 255, 0, 145, 54, 34},
      {Matrix::kBt601, 255, 0, 0, 41, 240, 110},
      {Matrix::kBt709, 0, 0, 0, 16, 128, 128},
      {Matrix::kBt709, 255, 255, 255, 235, 128, 128},
      {Matrix::kBt709, 0, 0, 255, 63, 102, 240},
      {Matrix::kBt709, 0, 255, 0, 173, 42, 26},
      {Matrix::kBt709, 255, 0, 0, 32, 240, 118},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(std::to_string(e.r) + "," + std::to_string(e.g) + "," + std::to_string(e.b) +
                 (e.matrix == Matrix::kBt709 ? " in BT.709" : " in BT.601"));
    const Picture picture = Make(32, 32, Flat(e.b, e.g, e.r));
    const Planes out = ConvertWithOurs(picture, Yuv420Converter::HasWidePath(), e.matrix);
    for (int i = 0; i < 3; ++i) {
      const int want = i == 0 ? e.y : i == 1 ? e.u : e.v;
      for (int y = 0; y < out.PlaneHeight(i); ++y) {
        for (int x = 0; x < out.PlaneWidth(i); ++x) {
          ASSERT_EQ(out.plane[i][y * out.stride[i] + x], want) << "plane " << i << " at " << x << "," << y;
        }
      }
    }
  }
}

// Odd and tiny sizes stay with the scaler; the converter still fills every
// sample of them without reading or writing outside the planes.
TEST(Yuv420Converter, OddAndTinySizesAreLeftToTheScaler) {
  const struct {
    int width, height;
    bool matches;
  } sizes[] = {{1280, 720, true}, {16, 16, true}, {14, 16, false}, {16, 14, false}, {1279, 720, false},
               {1280, 721, false}, {1, 1, false}, {2, 2, false}, {17, 9, false}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    EXPECT_EQ(Yuv420Converter::MatchesScalerAt(s.width, s.height), s.matches);
    const Picture picture = Make(s.width, s.height, Flat(255, 255, 255));
    const Planes out = ConvertWithOurs(picture);
    for (int i = 0; i < 3; ++i) {
      const int want = i == 0 ? 235 : 128;
      EXPECT_EQ(out.plane[i][0], want);
      EXPECT_EQ(out.plane[i][(out.PlaneHeight(i) - 1) * out.stride[i] + out.PlaneWidth(i) - 1], want);
    }
  }
}

// One column white, the next black: neighbouring pixels as far apart as they
// go, so a pixel or chroma pair out of place shows.
void AlternatingColumns(int x, int, uint8_t* p) {
  const uint8_t v = x % 2 != 0 ? 255 : 0;
  p[0] = p[1] = p[2] = v;
  p[3] = 255;
}

// Each pixel's channels from its own position, so that every column and row
// of a plane is distinct.
void Positions(int x, int y, uint8_t* p) {
  p[0] = static_cast<uint8_t>(x);
  p[1] = static_cast<uint8_t>(y);
  p[2] = static_cast<uint8_t>(x * 5 + y * 3);
  p[3] = static_cast<uint8_t>(x ^ y);
}

// The first sample where two conversions differ, or empty.
std::string FirstDifference(const Planes& a, const Planes& b) {
  static const char* kNames[3] = {"Y", "U", "V"};
  for (int i = 0; i < 3; ++i) {
    for (int y = 0; y < a.PlaneHeight(i); ++y) {
      for (int x = 0; x < a.PlaneWidth(i); ++x) {
        const int av = a.plane[i][y * a.stride[i] + x], bv = b.plane[i][y * b.stride[i] + x];
        if (av != bv) {
          return std::string(kNames[i]) + " at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                 std::to_string(av) + " against " + std::to_string(bv);
        }
      }
    }
  }
  return {};
}

TEST(Yuv420Converter, UsesTheWidePathWhereTheProcessorHasIt) {
  Yuv420Converter converter(64, 64);
  EXPECT_EQ(converter.usesWidePath(), Yuv420Converter::HasWidePath());
  converter.UseWidePath(false);
  EXPECT_FALSE(converter.usesWidePath());
  converter.UseWidePath(true);  // never on a processor without it
  EXPECT_EQ(converter.usesWidePath(), Yuv420Converter::HasWidePath());
}

// The AVX2 path gives the SSE2 path's planes exactly: at every width its
// 32-pixel and 16-value steps leave a different remainder to the narrower
// steps and to single pixels (odd widths and heights included).
TEST(Yuv420Converter, WidePathGivesTheSamePlanesAsTheNarrowPath) {
  if (!Yuv420Converter::HasWidePath()) GTEST_SKIP() << "this processor has no AVX2";
  const struct {
    int width, height;
  } sizes[] = {{1280, 720}, {1920, 1080}, {720, 576}, {64, 64},  {32, 32}, {34, 18}, {33, 17},
               {31, 9},     {48, 16},     {50, 20},   {63, 15},  {65, 3},  {80, 8}, {95, 7},
               {96, 6},     {97, 5},      {100, 40},  {127, 33}, {16, 16}, {2, 2},  {1, 1}};
  for (const auto& size : sizes) {
    const struct {
      const char* name;
      PixelRule rule;
    } pictures[] = {
        {"random", Random(static_cast<unsigned>(size.width * 7919 + size.height))},
        {"positions", Positions},
        {"all 0", [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 0; }},
        {"all 255", [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 255; }},
        {"alternating columns", AlternatingColumns},
        {"one-pixel checks", Checks},
        {"saturated colour rows", ColourRows},
    };
    for (const auto& picture : pictures) {
      SCOPED_TRACE(std::string(picture.name) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      const Picture p = Make(size.width, size.height, picture.rule);
      for (const Matrix matrix : {Matrix::kBt601, Matrix::kBt709})
        EXPECT_EQ(FirstDifference(ConvertWithOurs(p, true, matrix), ConvertWithOurs(p, false, matrix)), "");
    }
  }
}
