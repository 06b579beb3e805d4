// The helpers' colour rules: the standard each size is written in, what a
// source's pictures hold (their tags first, then their stream's, then what
// players guess), the change of matrix of 4:2:0 pictures against exact
// arithmetic (flat colours and any samples), and scalers that read and write
// the colours they are given.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "PictureColour.h"
#include "SourceColour.h"
#include "Yuv420Matrix.h"

namespace {

using colour::PictureColour;

std::string Describe(const PictureColour& c) {
  return std::string(av_color_space_name(c.matrix)) + "/" + av_color_range_name(c.range) + "/" +
         av_color_primaries_name(c.primaries) + "/" + av_color_transfer_name(c.transfer);
}

TEST(PictureColour, EachSizeIsWrittenInItsStandard) {
  const struct {
    int width, height;
    const char* expected;
  } sizes[] = {
      {640, 360, "smpte170m/tv/smpte170m/smpte170m"},   {720, 480, "smpte170m/tv/smpte170m/smpte170m"},
      {854, 480, "smpte170m/tv/smpte170m/smpte170m"},   {720, 576, "bt470bg/tv/bt470bg/smpte170m"},
      {1024, 576, "bt470bg/tv/bt470bg/smpte170m"},      {352, 288, "bt470bg/tv/bt470bg/smpte170m"},
      {1280, 720, "bt709/tv/bt709/bt709"},              {1920, 1080, "bt709/tv/bt709/bt709"},
      {1280, 536, "bt709/tv/bt709/bt709"},              {960, 720, "bt709/tv/bt709/bt709"},
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    EXPECT_EQ(Describe(colour::StandardColourFor(s.width, s.height)), s.expected);
  }
}

struct Tags {
  AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
  AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
  AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
  AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
};

TEST(SourceColour, TagsComeFirstThenTheStreamsThenWhatPlayersGuess) {
  const struct {
    const char* what;
    AVPixelFormat format;
    int width, height;        // of the decoded picture
    Tags picture;
    Tags stream;
    int streamWidth, streamHeight;
    AVCodecID codec;
    const char* expected;
  } cases[] = {
      {"untagged 1080p", AV_PIX_FMT_YUV420P, 1920, 1080, {}, {}, 1920, 1080, AV_CODEC_ID_H264,
       "bt709/tv/bt709/bt709"},
      {"untagged 576 lines", AV_PIX_FMT_YUV420P, 720, 576, {}, {}, 720, 576, AV_CODEC_ID_MPEG2VIDEO,
       "bt470bg/tv/bt470bg/smpte170m"},
      {"untagged 480 lines", AV_PIX_FMT_YUV420P, 720, 480, {}, {}, 720, 480, AV_CODEC_ID_MPEG2VIDEO,
       "smpte170m/tv/smpte170m/smpte170m"},
      {"a tagged picture", AV_PIX_FMT_YUV420P, 640, 360,
       {AVCOL_SPC_BT709, AVCOL_RANGE_JPEG, AVCOL_PRI_BT709, AVCOL_TRC_BT709}, {}, 640, 360, AV_CODEC_ID_VP9,
       "bt709/pc/bt709/bt709"},
      {"the picture's tags before the stream's", AV_PIX_FMT_YUV420P, 1920, 1080,
       {AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG}, {AVCOL_SPC_BT709, AVCOL_RANGE_JPEG, AVCOL_PRI_BT470BG}, 1920, 1080,
       AV_CODEC_ID_H264, "bt470bg/tv/bt470bg/bt709"},
      {"the stream's tags where the picture has none", AV_PIX_FMT_YUV420P, 1280, 720, {},
       {AVCOL_SPC_SMPTE170M, AVCOL_RANGE_JPEG, AVCOL_PRI_SMPTE170M, AVCOL_TRC_SMPTE170M}, 1280, 720,
       AV_CODEC_ID_H264, "smpte170m/pc/smpte170m/smpte170m"},
      {"a photograph decoded at an eighth of its size", AV_PIX_FMT_YUV420P, 500, 375, {}, {}, 4000, 3000,
       AV_CODEC_ID_PNG, "bt709/tv/bt709/bt709"},
      {"JPEG pictures are BT.601 full range at any size", AV_PIX_FMT_YUVJ422P, 1920, 1080, {}, {}, 1920, 1080,
       AV_CODEC_ID_MJPEG, "bt470bg/pc/bt709/bt709"},
      {"untagged full-range H.264 at 1080p is read by its size", AV_PIX_FMT_YUVJ420P, 1920, 1080,
       {AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_JPEG}, {}, 1920, 1080, AV_CODEC_ID_H264, "bt709/pc/bt709/bt709"},
      {"untagged full-range HEVC at 1080p is read by its size", AV_PIX_FMT_YUVJ420P, 1920, 1080,
       {AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_JPEG}, {}, 1920, 1080, AV_CODEC_ID_HEVC, "bt709/pc/bt709/bt709"},
      {"a JPEG pixel format is full range whatever its tag", AV_PIX_FMT_YUVJ420P, 1280, 720,
       {AVCOL_SPC_BT709, AVCOL_RANGE_MPEG}, {}, 1280, 720, AV_CODEC_ID_H264, "bt709/pc/bt709/bt709"},
      {"RGB is full range", AV_PIX_FMT_RGB24, 320, 240, {}, {}, 320, 240, AV_CODEC_ID_PNG,
       "gbr/pc/smpte170m/smpte170m"},
      {"a stream of unknown size goes by the picture's", AV_PIX_FMT_YUV420P, 1280, 720, {}, {}, 0, 0,
       AV_CODEC_ID_H264, "bt709/tv/bt709/bt709"},
      {"reserved values count as missing", AV_PIX_FMT_YUV420P, 640, 480,
       {AVCOL_SPC_RESERVED, AVCOL_RANGE_UNSPECIFIED, AVCOL_PRI_RESERVED, AVCOL_TRC_RESERVED}, {}, 640, 480,
       AV_CODEC_ID_H264, "smpte170m/tv/smpte170m/smpte170m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AVFrame* picture = av_frame_alloc();
    ASSERT_NE(picture, nullptr);
    picture->format = c.format;
    picture->width = c.width;
    picture->height = c.height;
    picture->colorspace = c.picture.matrix;
    picture->color_range = c.picture.range;
    picture->color_primaries = c.picture.primaries;
    picture->color_trc = c.picture.transfer;
    colour::StreamColour stream;
    stream.tags = {c.stream.matrix, c.stream.range, c.stream.primaries, c.stream.transfer};
    stream.width = c.streamWidth;
    stream.height = c.streamHeight;
    stream.codec = c.codec;
    EXPECT_EQ(Describe(colour::SourceColourOf(*picture, stream)), c.expected);
    av_frame_free(&picture);
  }
}

// Exact video-range YUV of an RGB colour (0..255) in a matrix of luma
// weights (red, blue).
struct Yuv {
  double y, u, v;
};
Yuv ExactYuv(double r, double g, double b, double kr, double kb) {
  const double y = (kr * r + (1 - kr - kb) * g + kb * b) / 255;
  const double pb = (b / 255 - y) / (2 * (1 - kb)), pr = (r / 255 - y) / (2 * (1 - kr));
  return {16 + 219 * y, 128 + 224 * pb, 128 + 224 * pr};
}

// A 4:2:0 picture of one colour, made from rounded exact values.
std::vector<uint8_t> FlatPlanes(const Yuv& c, int width, int height) {
  std::vector<uint8_t> planes(static_cast<size_t>(width) * height * 3 / 2);
  const size_t luma = static_cast<size_t>(width) * height;
  std::fill(planes.begin(), planes.begin() + static_cast<ptrdiff_t>(luma), static_cast<uint8_t>(std::lround(c.y)));
  std::fill(planes.begin() + static_cast<ptrdiff_t>(luma), planes.begin() + static_cast<ptrdiff_t>(luma * 5 / 4),
            static_cast<uint8_t>(std::lround(c.u)));
  std::fill(planes.begin() + static_cast<ptrdiff_t>(luma * 5 / 4), planes.end(),
            static_cast<uint8_t>(std::lround(c.v)));
  return planes;
}

// Every colour of a coarse RGB grid, and the SMPTE bars, moved from one
// matrix to another, comes within a level of the exact values there (one
// level for the rounding of the values it starts from).
TEST(Yuv420MatrixChange, FlatColoursComeOutAsExactArithmeticGivesThem) {
  const struct {
    const char* name;
    AVColorSpace from, to;
    double fromRed, fromBlue, toRed, toBlue;
  } changes[] = {
      {"BT.601 to BT.709", AVCOL_SPC_BT470BG, AVCOL_SPC_BT709, 0.299, 0.114, 0.2126, 0.0722},
      {"BT.709 to BT.601", AVCOL_SPC_BT709, AVCOL_SPC_SMPTE170M, 0.2126, 0.0722, 0.299, 0.114},
      {"BT.2020 to BT.709", AVCOL_SPC_BT2020_NCL, AVCOL_SPC_BT709, 0.2627, 0.0593, 0.2126, 0.0722},
  };
  // Wide enough for the 16-sample steps and the single samples after them.
  constexpr int kWidth = 38, kHeight = 4;
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    colour::Yuv420MatrixChange apply(change.from, change.to);
    ASSERT_TRUE(apply.changes());
    int worst = 0;
    for (int r = 0; r <= 255; r += 51) {
      for (int g = 0; g <= 255; g += 51) {
        for (int b = 0; b <= 255; b += 51) {
          std::vector<uint8_t> planes = FlatPlanes(ExactYuv(r, g, b, change.fromRed, change.fromBlue), kWidth, kHeight);
          uint8_t* p[3] = {planes.data(), planes.data() + kWidth * kHeight, planes.data() + kWidth * kHeight * 5 / 4};
          const int strides[3] = {kWidth, kWidth / 2, kWidth / 2};
          apply.Apply(p, strides, kWidth, kHeight);
          const Yuv want = ExactYuv(r, g, b, change.toRed, change.toBlue);
          for (int i = 0; i < kWidth * kHeight * 3 / 2; ++i) {
            const double exact = i < kWidth * kHeight ? want.y : i < kWidth * kHeight * 5 / 4 ? want.u : want.v;
            const int error = static_cast<int>(std::ceil(std::fabs(planes[i] - std::clamp(exact, 0.0, 255.0)) - 0.5));
            worst = std::max(worst, error);
          }
        }
      }
    }
    EXPECT_LE(worst, 1);
  }
  // One matrix under two names changes nothing.
  EXPECT_FALSE(colour::Yuv420MatrixChange(AVCOL_SPC_BT470BG, AVCOL_SPC_SMPTE170M).changes());
  EXPECT_FALSE(colour::Yuv420MatrixChange(AVCOL_SPC_BT709, AVCOL_SPC_BT709).changes());
}

// Moves a video-range (Y, U, V) from one matrix to another in exact
// arithmetic, through RGB.
Yuv ExactChange(const Yuv& in, double fromRed, double fromBlue, double toRed, double toBlue) {
  const double y = (in.y - 16) / 219, pb = (in.u - 128) / 224, pr = (in.v - 128) / 224;
  const double r = y + 2 * (1 - fromRed) * pr, b = y + 2 * (1 - fromBlue) * pb;
  const double g = (y - fromRed * r - fromBlue * b) / (1 - fromRed - fromBlue);
  return ExactYuv(255 * r, 255 * g, 255 * b, toRed, toBlue);
}

// Any picture: each chroma sample, and each luma sample with the chroma of
// its 2 x 2 block, within a level of exact arithmetic, whichever steps (wide
// or single) each sample went through; odd sizes included.
TEST(Yuv420MatrixChange, EverySampleComesOutAsExactArithmeticGivesIt) {
  std::mt19937 random(601709);
  for (const auto& [width, height] : {std::pair{70, 6}, std::pair{33, 5}, std::pair{16, 2}, std::pair{1, 1}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    std::vector<uint8_t> planes(static_cast<size_t>(width) * height + 2 * static_cast<size_t>(cw) * ch);
    // Values within video range, so that no colour lies far outside RGB.
    for (uint8_t& sample : planes) sample = static_cast<uint8_t>(16 + random() % 220);
    const std::vector<uint8_t> before = planes;
    uint8_t* p[3] = {planes.data(), planes.data() + width * height, planes.data() + width * height + cw * ch};
    const int strides[3] = {width, cw, cw};
    colour::Yuv420MatrixChange(AVCOL_SPC_BT709, AVCOL_SPC_BT470BG).Apply(p, strides, width, height);
    int worst = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t c = static_cast<size_t>(y / 2) * cw + x / 2;
        const Yuv in = {static_cast<double>(before[y * width + x]), static_cast<double>(before[width * height + c]),
                        static_cast<double>(before[width * height + cw * ch + c])};
        const Yuv want = ExactChange(in, 0.2126, 0.0722, 0.299, 0.114);
        const auto error = [](int got, double exact) {
          return static_cast<int>(std::ceil(std::fabs(got - std::clamp(exact, 0.0, 255.0)) - 0.5));
        };
        worst = std::max({worst, error(p[0][y * width + x], want.y), error(p[1][c], want.u), error(p[2][c], want.v)});
      }
    }
    EXPECT_LE(worst, 1);
  }
}

// What the scalers make of one flat colour: a source's matrix and range read
// as given, and written in the matrix and range asked for.
TEST(MakeScaler, ReadsAndWritesTheColoursItIsGiven) {
  constexpr int kSize = 16;
  // Green (0, 191, 0) in BT.709 video range, then in full range.
  const Yuv green709 = ExactYuv(0, 191, 0, 0.2126, 0.0722);
  const Yuv green709Full = {191 * (0.7152), 128 - 191 * 0.7152 / 1.8556, 128 - 191 * 0.7152 / 1.5748};
  const struct {
    const char* what;
    AVPixelFormat format;
    PictureColour from;
    Yuv value;
  } sources[] = {
      {"BT.709 video range", AV_PIX_FMT_YUV420P, {AVCOL_SPC_BT709, AVCOL_RANGE_MPEG}, green709},
      {"BT.709 full range", AV_PIX_FMT_YUV420P, {AVCOL_SPC_BT709, AVCOL_RANGE_JPEG}, green709Full},
      {"BT.709 in a JPEG pixel format", AV_PIX_FMT_YUVJ420P, {AVCOL_SPC_BT709, AVCOL_RANGE_UNSPECIFIED},
       green709Full},
  };
  for (const auto& s : sources) {
    SCOPED_TRACE(s.what);
    AVFrame* in = av_frame_alloc();
    in->format = s.format;
    in->width = in->height = kSize;
    ASSERT_GE(av_frame_get_buffer(in, 0), 0);
    for (int y = 0; y < kSize; ++y) {
      std::fill_n(in->data[0] + y * in->linesize[0], kSize, static_cast<uint8_t>(std::lround(s.value.y)));
      if (y < kSize / 2) {
        std::fill_n(in->data[1] + y * in->linesize[1], kSize / 2, static_cast<uint8_t>(std::lround(s.value.u)));
        std::fill_n(in->data[2] + y * in->linesize[2], kSize / 2, static_cast<uint8_t>(std::lround(s.value.v)));
      }
    }
    SwsContext* toRgb = colour::MakeScaler(kSize, kSize, s.format, s.from, kSize, kSize, AV_PIX_FMT_BGRA, {},
                                           SWS_BILINEAR);
    ASSERT_NE(toRgb, nullptr);
    uint8_t bgra[kSize * kSize * 4];
    uint8_t* out[4] = {bgra, nullptr, nullptr, nullptr};
    int outStride[4] = {kSize * 4, 0, 0, 0};
    sws_scale(toRgb, in->data, in->linesize, 0, kSize, out, outStride);
    sws_freeContext(toRgb);
    EXPECT_NEAR(bgra[0], 0, 2);
    EXPECT_NEAR(bgra[1], 191, 2);
    EXPECT_NEAR(bgra[2], 0, 2);

    // To BT.601 video range at another size: range and matrix converted
    // (the matrix through RGB, as the scaler does between two YUV matrices).
    SwsContext* toYuv = colour::MakeScaler(kSize, kSize, s.format, s.from, kSize * 2, kSize * 2,
                                           AV_PIX_FMT_YUV420P, colour::StandardColourFor(640, 480), SWS_BICUBIC);
    ASSERT_NE(toYuv, nullptr);
    AVFrame* scaled = av_frame_alloc();
    scaled->format = AV_PIX_FMT_YUV420P;
    scaled->width = scaled->height = kSize * 2;
    ASSERT_GE(av_frame_get_buffer(scaled, 0), 0);
    sws_scale(toYuv, in->data, in->linesize, 0, kSize, scaled->data, scaled->linesize);
    sws_freeContext(toYuv);
    const Yuv want = ExactYuv(0, 191, 0, 0.299, 0.114);
    EXPECT_NEAR(scaled->data[0][kSize + kSize * scaled->linesize[0]], want.y, 2);
    EXPECT_NEAR(scaled->data[1][kSize / 2 + kSize / 2 * scaled->linesize[1]], want.u, 2);
    EXPECT_NEAR(scaled->data[2][kSize / 2 + kSize / 2 * scaled->linesize[2]], want.v, 2);
    av_frame_free(&scaled);
    av_frame_free(&in);
  }
}

}  // namespace
