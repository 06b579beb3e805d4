// HDR pictures tone-mapped to SDR in "ffdec": PQ and HLG pictures come out as
// ffmpeg's own zscale and Hable rendering of the same file shows them, tagged
// BT.709 at limited range, in every chroma layout and size a decoder gives;
// SDR pictures are not taken for HDR, and broken pictures give no picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Ffmpeg.h"
#include "HdrToSdr.h"
#include "MediaMeasure.h"
#include "SdrRendering.h"
#include "TestSupport.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

using ffdec::FramePtr;
using ffdec::HdrToSdr;
using ffdec::IsHdrPicture;
using testsupport::FlatPatchDifference;

constexpr int kMaxLevels = 10;   // allowed difference from ffmpeg's rendering, in 8-bit RGB levels
constexpr int kFlatPatches = 300;  // of 880: the bars and grey steps, their edges left out

FramePtr FirstPicture(const std::string& path) {
  FramePtr first;
  testsupport::ForEachDecodedPicture(path, [&](double, const AVFrame& picture) {
    if (!first) first.reset(av_frame_clone(&picture));
  });
  return first;
}

using Rgb = testsupport::ShownPixels;

// A picture as 32-bit pixels, read with the matrix and range it is tagged
// with, as a player reads it.
Rgb ToRgb(const AVFrame& picture) {
  Rgb rgb;
  ffdec::SwsPtr scaler(sws_getContext(picture.width, picture.height, static_cast<AVPixelFormat>(picture.format),
                                      picture.width, picture.height, AV_PIX_FMT_BGRA,
                                      SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
  if (!scaler) return rgb;
  const int* matrix = sws_getCoefficients(picture.colorspace);
  sws_setColorspaceDetails(scaler.get(), matrix, picture.color_range == AVCOL_RANGE_JPEG, matrix, 1, 0, 1 << 16,
                           1 << 16);
  rgb.width = picture.width;
  rgb.height = picture.height;
  rgb.bgra.resize(static_cast<size_t>(rgb.width) * rgb.height * 4);
  uint8_t* planes[4] = {rgb.bgra.data(), nullptr, nullptr, nullptr};
  int strides[4] = {rgb.width * 4, 0, 0, 0};
  sws_scale(scaler.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
  return rgb;
}

// ffmpeg's reference rendering of the first picture of `path`, losslessly
// stored with its tags.
FramePtr ReferenceRendering(const std::string& path, const testsupport::TempDir& folder) {
  const std::string out = folder.File("reference.mkv");
  const auto made = testsupport::Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", path,
                                      "-frames:v", "1", "-vf", testsupport::kSdrRenderingFilters, "-c:v", "ffv1", out});
  if (made.status != 0) return nullptr;
  return FirstPicture(out);
}

// The YUV `picture` converted by swscale to `format` at `width` x `height`,
// with its side data and colour tags (an RGB picture: its own matrix's R'G'B'
// at full range, tagged so).
FramePtr Rescaled(const AVFrame& picture, AVPixelFormat format, int width, int height) {
  FramePtr out = ffdec::NewFrame();
  out->format = format;
  out->width = width;
  out->height = height;
  if (av_frame_get_buffer(out.get(), 0) < 0 || av_frame_copy_props(out.get(), &picture) < 0) return nullptr;
  const bool rgb = (av_pix_fmt_desc_get(format)->flags & AV_PIX_FMT_FLAG_RGB) != 0;
  if (rgb) {
    out->colorspace = AVCOL_SPC_RGB;
    out->color_range = AVCOL_RANGE_JPEG;
  }
  ffdec::SwsPtr scaler(sws_getContext(picture.width, picture.height, static_cast<AVPixelFormat>(picture.format), width,
                                      height, format, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!scaler) return nullptr;
  const int* matrix = sws_getCoefficients(picture.colorspace);
  const int range = picture.color_range == AVCOL_RANGE_JPEG;
  sws_setColorspaceDetails(scaler.get(), matrix, range, matrix, rgb ? 1 : range, 0, 1 << 16, 1 << 16);
  sws_scale(scaler.get(), picture.data, picture.linesize, 0, picture.height, out->data, out->linesize);
  return out;
}

bool HasSideData(const AVFrame& picture, AVFrameSideDataType type) {
  return av_frame_get_side_data(&picture, type) != nullptr;
}

// --- PQ and HLG files -------------------------------------------------------

struct HdrFile {
  const char* fixture;
  bool lightNotes;  // carries HDR10's mastering display and light level notes
};

void PrintTo(const HdrFile& file, std::ostream* out) { *out << file.fixture; }

class HdrFileTest : public testing::TestWithParam<HdrFile> {};

TEST_P(HdrFileTest, GreyStepsAndBarsComeOutAsFfmpegRendersThemTaggedBt709) {
  const std::string path = testsupport::Fixture(GetParam().fixture);
  const FramePtr hdr = FirstPicture(path);
  ASSERT_TRUE(hdr) << path;
  ASSERT_TRUE(IsHdrPicture(*hdr));
  ASSERT_EQ(hdr->format, AV_PIX_FMT_YUV420P10LE);
  EXPECT_EQ(HasSideData(*hdr, AV_FRAME_DATA_MASTERING_DISPLAY_METADATA), GetParam().lightNotes);
  EXPECT_EQ(HasSideData(*hdr, AV_FRAME_DATA_CONTENT_LIGHT_LEVEL), GetParam().lightNotes);

  testsupport::TempDir folder;
  const FramePtr reference = ReferenceRendering(path, folder);
  ASSERT_TRUE(reference);
  ASSERT_EQ(reference->colorspace, AVCOL_SPC_BT709);
  const Rgb expected = ToRgb(*reference);

  HdrToSdr converter;
  const AVFrame* sdr = converter.Convert(*hdr);
  ASSERT_NE(sdr, nullptr);
  EXPECT_EQ(sdr->format, AV_PIX_FMT_YUV420P);
  EXPECT_EQ(sdr->width, hdr->width);
  EXPECT_EQ(sdr->height, hdr->height);
  EXPECT_EQ(sdr->color_primaries, AVCOL_PRI_BT709);
  EXPECT_EQ(sdr->color_trc, AVCOL_TRC_BT709);
  EXPECT_EQ(sdr->colorspace, AVCOL_SPC_BT709);
  EXPECT_EQ(sdr->color_range, AVCOL_RANGE_MPEG);
  EXPECT_FALSE(IsHdrPicture(*sdr));
  EXPECT_FALSE(HasSideData(*sdr, AV_FRAME_DATA_MASTERING_DISPLAY_METADATA));
  EXPECT_FALSE(HasSideData(*sdr, AV_FRAME_DATA_CONTENT_LIGHT_LEVEL));

  const testsupport::PatchDifference mapped = FlatPatchDifference(expected, ToRgb(*sdr));
  EXPECT_GE(mapped.flatPatches, kFlatPatches);
  EXPECT_LE(mapped.worst, kMaxLevels) << "at " << mapped.worstX << "," << mapped.worstY;

  // The fault this mends: the same picture read as if it were SDR (its own
  // matrix, no transfer or primaries) is grey and washed out.
  const testsupport::PatchDifference plain = FlatPatchDifference(expected, ToRgb(*hdr));
  EXPECT_GT(plain.worst, 3 * kMaxLevels);
}

TEST_P(HdrFileTest, EveryPictureOfTheStreamConverts) {
  HdrToSdr converter;
  int pictures = 0, converted = 0;
  ASSERT_TRUE(testsupport::ForEachDecodedPicture(testsupport::Fixture(GetParam().fixture),
                                                 [&](double, const AVFrame& picture) {
                                                   ++pictures;
                                                   converted += converter.Convert(picture) != nullptr;
                                                 }));
  EXPECT_EQ(pictures, 25);
  EXPECT_EQ(converted, pictures);
}

INSTANTIATE_TEST_SUITE_P(Transfers, HdrFileTest,
                         testing::Values(HdrFile{"hdr-pq.mp4", true}, HdrFile{"hdr-hlg.mp4", false}),
                         [](const auto& info) { return std::string(info.param.lightNotes ? "Pq" : "Hlg"); });

// --- Layouts, sizes and tags a decoder may give ------------------------------

struct Layout {
  const char* name;
  AVPixelFormat format;
  int width, height;
  AVPixelFormat expected;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class HdrLayoutTest : public testing::TestWithParam<Layout> {};

// At the fixture's own size, the picture is the 4:2:0 one's within the
// allowed difference.
TEST_P(HdrLayoutTest, ConvertsAtItsOwnSizeAndChromaLayout) {
  const FramePtr hdr = FirstPicture(testsupport::Fixture("hdr-pq.mp4"));
  ASSERT_TRUE(hdr);
  const Layout& layout = GetParam();
  const FramePtr source = Rescaled(*hdr, layout.format, layout.width, layout.height);
  ASSERT_TRUE(source);
  HdrToSdr converter;
  const AVFrame* sdr = converter.Convert(*source);
  ASSERT_NE(sdr, nullptr);
  EXPECT_EQ(sdr->format, layout.expected);
  EXPECT_EQ(sdr->width, layout.width);
  EXPECT_EQ(sdr->height, layout.height);
  EXPECT_EQ(sdr->colorspace, AVCOL_SPC_BT709);
  if (layout.width != hdr->width || layout.height != hdr->height) return;
  const Rgb got = ToRgb(*sdr);
  HdrToSdr plain;
  const testsupport::PatchDifference d = FlatPatchDifference(ToRgb(*plain.Convert(*hdr)), got);
  EXPECT_GE(d.flatPatches, kFlatPatches);
  EXPECT_LE(d.worst, kMaxLevels) << "at " << d.worstX << "," << d.worstY;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HdrLayoutTest,
    testing::Values(Layout{"OddSize420", AV_PIX_FMT_YUV420P10LE, 33, 17, AV_PIX_FMT_YUV444P},
                    Layout{"OddHeight420", AV_PIX_FMT_YUV420P10LE, 320, 181, AV_PIX_FMT_YUV444P},
                    Layout{"OddWidth422", AV_PIX_FMT_YUV422P10LE, 321, 180, AV_PIX_FMT_YUV444P},
                    Layout{"OddHeight422", AV_PIX_FMT_YUV422P10LE, 320, 181, AV_PIX_FMT_YUV422P},
                    Layout{"OnePixel", AV_PIX_FMT_YUV444P10LE, 1, 1, AV_PIX_FMT_YUV444P},
                    Layout{"Chroma422", AV_PIX_FMT_YUV422P10LE, 320, 180, AV_PIX_FMT_YUV422P},
                    Layout{"Chroma444Twelve", AV_PIX_FMT_YUV444P12LE, 320, 180, AV_PIX_FMT_YUV444P},
                    Layout{"SemiPlanarP010", AV_PIX_FMT_P010LE, 320, 180, AV_PIX_FMT_YUV420P},
                    Layout{"Rgb10", AV_PIX_FMT_GBRP10LE, 320, 180, AV_PIX_FMT_YUV444P}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HdrToSdrTest, FollowsPicturesThatChangeSizeAndTags) {
  const FramePtr hdr = FirstPicture(testsupport::Fixture("hdr-pq.mp4"));
  const FramePtr hlg = FirstPicture(testsupport::Fixture("hdr-hlg.mp4"));
  ASSERT_TRUE(hdr && hlg);
  const FramePtr small = Rescaled(*hdr, AV_PIX_FMT_YUV420P10LE, 160, 90);
  ASSERT_TRUE(small);
  HdrToSdr converter;
  for (const AVFrame* picture : {hdr.get(), small.get(), hlg.get(), hdr.get()}) {
    const AVFrame* sdr = converter.Convert(*picture);
    ASSERT_NE(sdr, nullptr);
    EXPECT_EQ(sdr->width, picture->width);
    EXPECT_EQ(sdr->height, picture->height);
  }
  // The PQ and HLG pictures are the same bars and steps.
  HdrToSdr other;
  const Rgb fromPq = ToRgb(*converter.Convert(*hdr));
  const Rgb fromHlg = ToRgb(*other.Convert(*hlg));
  EXPECT_LE(FlatPatchDifference(fromPq, fromHlg).worst, kMaxLevels);
}

// An HDR picture tagged with its transfer alone, in pixels the caller owns
// (no reference count), comes out as the fully tagged one does.
TEST(HdrToSdrTest, TakesMissingTagsAsBt2020AndCopiesUncountedPixels) {
  const FramePtr hdr = FirstPicture(testsupport::Fixture("hdr-pq.mp4"));
  ASSERT_TRUE(hdr);
  HdrToSdr converter;
  const AVFrame* tagged = converter.Convert(*hdr);
  ASSERT_NE(tagged, nullptr);
  const Rgb expected = ToRgb(*tagged);

  const auto format = static_cast<AVPixelFormat>(hdr->format);
  std::vector<uint8_t> pixels(static_cast<size_t>(av_image_get_buffer_size(format, hdr->width, hdr->height, 1)));
  FramePtr bare = ffdec::NewFrame();
  bare->format = format;
  bare->width = hdr->width;
  bare->height = hdr->height;
  bare->color_trc = hdr->color_trc;
  av_image_fill_arrays(bare->data, bare->linesize, pixels.data(), format, bare->width, bare->height, 1);
  av_image_copy(bare->data, bare->linesize, const_cast<const uint8_t**>(hdr->data), hdr->linesize, format,
                hdr->width, hdr->height);
  HdrToSdr fresh;
  const AVFrame* sdr = fresh.Convert(*bare);
  ASSERT_NE(sdr, nullptr);
  EXPECT_LE(FlatPatchDifference(expected, ToRgb(*sdr)).worst, 1);
}

// libavfilter and the libraries it pulls in are loaded by the first HDR
// picture, not by every start of "ffdec" (for each clip and probe).
TEST(HdrToSdrTest, FfdecStartsWithoutLibavfilter) {
  const auto dynamic = testsupport::Run({"readelf", "--dynamic", "--wide", "./ffdec"});
  ASSERT_EQ(dynamic.status, 0);
  EXPECT_NE(dynamic.output.find("(NEEDED)"), std::string::npos);
  EXPECT_EQ(dynamic.output.find("libavfilter"), std::string::npos) << dynamic.output;
}

// --- What is not an HDR picture ----------------------------------------------

TEST(HdrToSdrTest, OnlyPqAndHlgTransfersAreHdr) {
  const struct {
    AVColorTransferCharacteristic transfer;
    bool hdr;
  } cases[] = {
      {AVCOL_TRC_SMPTE2084, true},     {AVCOL_TRC_ARIB_STD_B67, true}, {AVCOL_TRC_BT709, false},
      {AVCOL_TRC_UNSPECIFIED, false},  {AVCOL_TRC_BT2020_10, false},   {AVCOL_TRC_LINEAR, false},
      {AVCOL_TRC_IEC61966_2_1, false}, {AVCOL_TRC_SMPTE428, false},
  };
  FramePtr picture = ffdec::NewFrame();
  for (const auto& c : cases) {
    picture->color_trc = c.transfer;
    EXPECT_EQ(IsHdrPicture(*picture), c.hdr) << av_color_transfer_name(c.transfer);
  }
}

TEST(HdrToSdrTest, AnSdrPictureIsNotHdrAndGivesNoPicture) {
  const FramePtr sdr = FirstPicture(testsupport::Fixture("clip.mp4"));
  ASSERT_TRUE(sdr);
  EXPECT_FALSE(IsHdrPicture(*sdr));
  HdrToSdr converter;
  EXPECT_EQ(converter.Convert(*sdr), nullptr);
}

// Broken pictures give no picture, and the next good one converts.
TEST(HdrToSdrTest, BrokenPicturesGiveNoPicture) {
  const FramePtr hdr = FirstPicture(testsupport::Fixture("hdr-pq.mp4"));
  ASSERT_TRUE(hdr);
  const struct {
    const char* what;
    std::function<void(AVFrame&)> breakIt;
  } cases[] = {
      {"no pixels", [](AVFrame& p) { p.data[0] = nullptr; }},
      {"no chroma plane", [](AVFrame& p) { p.data[2] = nullptr; }},
      {"rows shorter than the picture", [](AVFrame& p) { p.linesize[0] = p.width; }},
      {"no width", [](AVFrame& p) { p.width = 0; }},
      {"negative height", [](AVFrame& p) { p.height = -180; }},
      {"a million pixels a side", [](AVFrame& p) { p.width = p.height = 1 << 20; }},
      {"no pixel format", [](AVFrame& p) { p.format = AV_PIX_FMT_NONE; }},
      {"an unknown pixel format", [](AVFrame& p) { p.format = AV_PIX_FMT_NB + 7; }},
      {"a hardware picture", [](AVFrame& p) { p.format = AV_PIX_FMT_VAAPI; }},
      {"a palette picture", [](AVFrame& p) { p.format = AV_PIX_FMT_PAL8; }},
      {"a bitstream format", [](AVFrame& p) { p.format = AV_PIX_FMT_MONOBLACK; }},
  };
  HdrToSdr converter;
  for (const auto& c : cases) {
    FramePtr broken(av_frame_clone(hdr.get()));
    ASSERT_TRUE(broken);
    c.breakIt(*broken);
    EXPECT_EQ(converter.Convert(*broken), nullptr) << c.what;
    EXPECT_NE(converter.Convert(*hdr), nullptr) << "after " << c.what;
  }
}

}  // namespace
