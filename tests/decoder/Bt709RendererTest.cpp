// Pictures rendered in SDR BT.709 in "ffdec": PQ and HLG pictures come out as
// ffmpeg's own zscale and Hable rendering of the same file shows them, tagged
// BT.709 at limited range, in every chroma layout and size a decoder gives;
// SDR pictures in other primaries than the outputs' (BT.2020, P3, ...) as
// ffmpeg's zscale renders them in BT.709 primaries, also when scaled down
// first or tagged by their stream alone; pictures in the outputs' primaries
// are left as they are, and broken pictures give no picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Ffmpeg.h"
#include "Bt709Renderer.h"
#include "Bt709Shown.h"
#include "ColourBars.h"
#include "MediaMeasure.h"
#include "SdrRendering.h"
#include "TestSupport.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

using ffdec::FramePtr;
using ffdec::Bt709Renderer;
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

// ffmpeg's reference rendering of the first picture of `path` by `filters`
// (by default its HDR rendering for SDR), losslessly stored with its tags.
FramePtr ReferenceRendering(const std::string& path, const testsupport::TempDir& folder,
                            const std::string& filters = testsupport::kSdrRenderingFilters) {
  const std::string out = folder.File("reference.mkv");
  const auto made = testsupport::Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", path,
                                      "-frames:v", "1", "-vf", filters, "-c:v", "ffv1", out});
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

// Checks that `sdr`, rendered from the 4:2:0 `source`, is 8-bit 4:2:0 of
// its size, tagged BT.709 at limited range.
void ExpectBt709Rendering(const AVFrame& sdr, const AVFrame& source) {
  EXPECT_EQ(sdr.format, AV_PIX_FMT_YUV420P);
  EXPECT_EQ(sdr.width, source.width);
  EXPECT_EQ(sdr.height, source.height);
  EXPECT_EQ(sdr.color_primaries, AVCOL_PRI_BT709);
  EXPECT_EQ(sdr.color_trc, AVCOL_TRC_BT709);
  EXPECT_EQ(sdr.colorspace, AVCOL_SPC_BT709);
  EXPECT_EQ(sdr.color_range, AVCOL_RANGE_MPEG);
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

  Bt709Renderer converter;
  const AVFrame* sdr = converter.Render(*hdr);
  ASSERT_NE(sdr, nullptr);
  ExpectBt709Rendering(*sdr, *hdr);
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
  Bt709Renderer converter;
  int pictures = 0, converted = 0;
  ASSERT_TRUE(testsupport::ForEachDecodedPicture(testsupport::Fixture(GetParam().fixture),
                                                 [&](double, const AVFrame& picture) {
                                                   ++pictures;
                                                   converted += converter.Render(picture) != nullptr;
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
  Bt709Renderer converter;
  const AVFrame* sdr = converter.Render(*source);
  ASSERT_NE(sdr, nullptr);
  EXPECT_EQ(sdr->format, layout.expected);
  EXPECT_EQ(sdr->width, layout.width);
  EXPECT_EQ(sdr->height, layout.height);
  EXPECT_EQ(sdr->colorspace, AVCOL_SPC_BT709);
  if (layout.width != hdr->width || layout.height != hdr->height) return;
  const Rgb got = ToRgb(*sdr);
  Bt709Renderer plain;
  const testsupport::PatchDifference d = FlatPatchDifference(ToRgb(*plain.Render(*hdr)), got);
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

TEST(Bt709Renderer, FollowsPicturesThatChangeSizeAndTags) {
  const FramePtr hdr = FirstPicture(testsupport::Fixture("hdr-pq.mp4"));
  const FramePtr hlg = FirstPicture(testsupport::Fixture("hdr-hlg.mp4"));
  ASSERT_TRUE(hdr && hlg);
  const FramePtr small = Rescaled(*hdr, AV_PIX_FMT_YUV420P10LE, 160, 90);
  ASSERT_TRUE(small);
  Bt709Renderer converter;
  for (const AVFrame* picture : {hdr.get(), small.get(), hlg.get(), hdr.get()}) {
    const AVFrame* sdr = converter.Render(*picture);
    ASSERT_NE(sdr, nullptr);
    EXPECT_EQ(sdr->width, picture->width);
    EXPECT_EQ(sdr->height, picture->height);
  }
  // The PQ and HLG pictures are the same bars and steps.
  Bt709Renderer other;
  const Rgb fromPq = ToRgb(*converter.Render(*hdr));
  const Rgb fromHlg = ToRgb(*other.Render(*hlg));
  EXPECT_LE(FlatPatchDifference(fromPq, fromHlg).worst, kMaxLevels);
}

// An HDR picture tagged with its transfer alone, in pixels the caller owns
// (no reference count), comes out as the fully tagged one does.
TEST(Bt709Renderer, TakesMissingTagsAsBt2020AndCopiesUncountedPixels) {
  const FramePtr hdr = FirstPicture(testsupport::Fixture("hdr-pq.mp4"));
  ASSERT_TRUE(hdr);
  Bt709Renderer converter;
  const AVFrame* tagged = converter.Render(*hdr);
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
  Bt709Renderer fresh;
  const AVFrame* sdr = fresh.Render(*bare);
  ASSERT_NE(sdr, nullptr);
  EXPECT_LE(FlatPatchDifference(expected, ToRgb(*sdr)).worst, 1);
}

// libavfilter and the libraries it pulls in are loaded by the first HDR
// picture, not by every start of "ffdec" (for each clip and probe).
TEST(Bt709Renderer, FfdecStartsWithoutLibavfilter) {
  const auto dynamic = testsupport::Run({"readelf", "--dynamic", "--wide", "./ffdec"});
  ASSERT_EQ(dynamic.status, 0);
  EXPECT_NE(dynamic.output.find("(NEEDED)"), std::string::npos);
  EXPECT_EQ(dynamic.output.find("libavfilter"), std::string::npos) << dynamic.output;
}

// --- SDR pictures in other primaries ----------------------------------------

constexpr int kMostLevels = 3;  // from ffmpeg's zscale rendering, as the colour bars' bound

// The first picture of the BT.2020 SDR bars (1920x1080, 10-bit HEVC).
FramePtr Bt2020Picture() { return FirstPicture(testsupport::Fixture("bars-bt2020.mp4")); }

struct Primaries {
  const char* name;
  AVColorPrimaries primaries;
  AVColorTransferCharacteristic transfer;
  const char* asFfmpegReadsIt;  // setparams options that give the file these tags for ffmpeg's rendering
};

void PrintTo(const Primaries& p, std::ostream* out) { *out << p.name; }

class OtherPrimariesTest : public testing::TestWithParam<Primaries> {};

// The BT.2020 bars, tagged with other primaries (and transfers), come out as
// ffmpeg's zscale renders the file so tagged in BT.709 primaries; a transfer
// zimg does not know is taken as BT.709's.
TEST_P(OtherPrimariesTest, RenderedAsZscaleRendersThemInBt709Primaries) {
  const Primaries& c = GetParam();
  const FramePtr picture = Bt2020Picture();
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->color_primaries, AVCOL_PRI_BT2020);
  picture->color_primaries = c.primaries;
  picture->color_trc = c.transfer;
  EXPECT_TRUE(ffdec::NeedsBt709Rendering(picture->color_trc, picture->color_primaries));

  testsupport::TempDir folder;
  const FramePtr reference =
      ReferenceRendering(testsupport::Fixture("bars-bt2020.mp4"), folder,
                         std::string("setparams=") + c.asFfmpegReadsIt + "," + testsupport::kBt709Rendering);
  ASSERT_TRUE(reference);
  const Rgb expected = ToRgb(*reference);

  Bt709Renderer converter;
  const AVFrame* sdr = converter.Render(*picture);
  ASSERT_NE(sdr, nullptr);
  ExpectBt709Rendering(*sdr, *picture);
  const testsupport::PatchDifference d = FlatPatchDifference(expected, ToRgb(*sdr));
  EXPECT_GE(d.flatPatches * 2, d.patches) << d.Describe();
  EXPECT_LE(d.worst, kMostLevels) << d.Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Tags, OtherPrimariesTest,
    testing::Values(
        Primaries{"Bt2020", AVCOL_PRI_BT2020, AVCOL_TRC_BT2020_10, "color_primaries=bt2020"},
        Primaries{"DciP3", AVCOL_PRI_SMPTE431, AVCOL_TRC_BT709, "color_primaries=smpte431:color_trc=bt709"},
        Primaries{"DisplayP3", AVCOL_PRI_SMPTE432, AVCOL_TRC_IEC61966_2_1,
                  "color_primaries=smpte432:color_trc=iec61966-2-1"},
        Primaries{"Ebu3213", AVCOL_PRI_EBU3213, AVCOL_TRC_BT709, "color_primaries=ebu3213:color_trc=bt709"},
        Primaries{"Film", AVCOL_PRI_FILM, AVCOL_TRC_BT709, "color_primaries=film:color_trc=bt709"},
        Primaries{"Bt470m", AVCOL_PRI_BT470M, AVCOL_TRC_GAMMA22, "color_primaries=bt470m:color_trc=bt470m"},
        Primaries{"TransferZimgDoesNotKnow", AVCOL_PRI_BT2020, AVCOL_TRC_BT1361_ECG, "color_trc=bt709"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a decoder hands over on its way to being shown: BT.2020 pictures
// shown smaller are scaled down in their own colour and rendered at the size
// shown, as ffmpeg's zscale renders the whole picture (then scaled down):
// 10-bit 1080p and 8-bit 4K bars at the default profile's size and at sizes
// of both standards; the stream's tags stand in for those the pictures
// lack; pictures in the outputs' primaries pass untouched.
TEST(Bt709Shown, RendersOtherPrimariesAtTheSizeShownAndLeavesTheOutputsAlone) {
  const struct {
    const char* fixture;
    int width, height;
  } cases[] = {
      {"bars-bt2020.mp4", 640, 360},    {"bars-bt2020.mp4", 854, 480},    {"bars-bt2020-4k.mp4", 640, 360},
      {"bars-bt2020-4k.mp4", 854, 480}, {"bars-bt2020-4k.mp4", 1280, 720},
  };
  colour::StreamColour stream;
  stream.tags = {AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG, AVCOL_PRI_BT2020, AVCOL_TRC_BT2020_10};
  for (const auto& c : cases) {
    const std::string name = std::string(c.fixture) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(name);
    const std::string path = testsupport::Fixture(c.fixture);
    const FramePtr picture = FirstPicture(path);
    ASSERT_TRUE(picture);
    stream.width = picture->width;
    stream.height = picture->height;
    stream.codec = AV_CODEC_ID_NONE;
    ffdec::Bt709Shown shown;
    const AVFrame* small = shown.Render(*picture, stream, c.width, c.height);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, c.width);
    EXPECT_EQ(small->height, c.height);
    EXPECT_EQ(small->color_primaries, AVCOL_PRI_BT709);
    const testsupport::ShownPixels expected = testsupport::FfmpegPicture(
        {"-i", path},
        std::string(testsupport::kBt709Rendering) + ",scale=" + std::to_string(c.width) + ":" +
            std::to_string(c.height) + ":flags=bicubic+accurate_rnd+full_chroma_int:in_color_matrix=bt709:in_range=tv",
        c.width, c.height);
    const testsupport::PatchDifference d = FlatPatchDifference(expected, ToRgb(*small));
    EXPECT_GE(d.flatPatches * 2, d.patches) << d.Describe();
    EXPECT_LE(d.worst, kMostLevels) << d.Describe();
    std::printf("[ bt2020 ] %s: %s\n", name.c_str(), d.Describe().c_str());
  }

  const FramePtr picture = Bt2020Picture();
  ASSERT_TRUE(picture);
  stream.width = picture->width;
  stream.height = picture->height;
  stream.codec = AV_CODEC_ID_HEVC;
  ffdec::Bt709Shown shown;
  const AVFrame* small = shown.Render(*picture, stream, 640, 360);
  ASSERT_NE(small, nullptr);
  const Rgb smallRgb = ToRgb(*small);

  // Tagged by its stream alone, it comes out the same.
  FramePtr bare(av_frame_clone(picture.get()));
  ASSERT_TRUE(bare);
  bare->color_primaries = AVCOL_PRI_UNSPECIFIED;
  bare->color_trc = AVCOL_TRC_UNSPECIFIED;
  bare->colorspace = AVCOL_SPC_UNSPECIFIED;
  bare->color_range = AVCOL_RANGE_UNSPECIFIED;
  const AVFrame* fromStream = shown.Render(*bare, stream, 640, 360);
  ASSERT_NE(fromStream, nullptr);
  EXPECT_LE(FlatPatchDifference(smallRgb, ToRgb(*fromStream)).worst, 1);
  // With no tags anywhere it is a picture of the standard of its size.
  EXPECT_EQ(shown.Render(*bare, colour::StreamColour{}, 640, 360), nullptr);

  for (const char* fixture : {"bars-hd709.mp4", "bars-sd601-wide.mp4", "bars-sd.mp4"}) {
    SCOPED_TRACE(fixture);
    const FramePtr plain = FirstPicture(testsupport::Fixture(fixture));
    ASSERT_TRUE(plain);
    EXPECT_EQ(shown.Render(*plain, colour::StreamColour{}, 320, 180), nullptr);
  }
}

// --- What is rendered, and what is not ---------------------------------------

// HDR transfers (PQ, HLG) are rendered whatever the primaries; so are SDR
// pictures in every primaries zimg converts other than the outputs' own
// (BT.709, BT.601's two, SMPTE 240M); nothing else is.
TEST(Bt709Renderer, OnlyHdrTransfersAndOtherPrimariesAreRendered) {
  const struct {
    AVColorTransferCharacteristic transfer;
    AVColorPrimaries primaries;
    bool hdr, rendered;
  } cases[] = {
      {AVCOL_TRC_SMPTE2084, AVCOL_PRI_BT2020, true, true},
      {AVCOL_TRC_ARIB_STD_B67, AVCOL_PRI_BT2020, true, true},
      {AVCOL_TRC_SMPTE2084, AVCOL_PRI_BT709, true, true},
      {AVCOL_TRC_ARIB_STD_B67, AVCOL_PRI_UNSPECIFIED, true, true},
      {AVCOL_TRC_BT709, AVCOL_PRI_BT709, false, false},
      {AVCOL_TRC_UNSPECIFIED, AVCOL_PRI_UNSPECIFIED, false, false},
      {AVCOL_TRC_SMPTE170M, AVCOL_PRI_BT470BG, false, false},
      {AVCOL_TRC_SMPTE170M, AVCOL_PRI_SMPTE170M, false, false},
      {AVCOL_TRC_SMPTE240M, AVCOL_PRI_SMPTE240M, false, false},
      {AVCOL_TRC_BT709, AVCOL_PRI_RESERVED0, false, false},
      {AVCOL_TRC_BT709, AVCOL_PRI_RESERVED, false, false},
      {AVCOL_TRC_BT709, static_cast<AVColorPrimaries>(13), false, false},
      {AVCOL_TRC_BT2020_10, AVCOL_PRI_BT2020, false, true},
      {AVCOL_TRC_UNSPECIFIED, AVCOL_PRI_BT2020, false, true},
      {AVCOL_TRC_GAMMA22, AVCOL_PRI_BT470M, false, true},
      {AVCOL_TRC_BT709, AVCOL_PRI_FILM, false, true},
      {AVCOL_TRC_SMPTE428, AVCOL_PRI_SMPTE428, false, true},
      {AVCOL_TRC_BT709, AVCOL_PRI_SMPTE431, false, true},
      {AVCOL_TRC_IEC61966_2_1, AVCOL_PRI_SMPTE432, false, true},
      {AVCOL_TRC_BT709, AVCOL_PRI_EBU3213, false, true},
      {AVCOL_TRC_LINEAR, AVCOL_PRI_BT709, false, false},
  };
  FramePtr picture = ffdec::NewFrame();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(av_color_transfer_name(c.transfer)) + " " +
                 (av_color_primaries_name(c.primaries) ? av_color_primaries_name(c.primaries) : "?"));
    picture->color_trc = c.transfer;
    EXPECT_EQ(IsHdrPicture(*picture), c.hdr);
    EXPECT_EQ(ffdec::NeedsBt709Rendering(c.transfer, c.primaries), c.rendered);
    if (!c.hdr) {
      EXPECT_EQ(ffdec::NeedsPrimariesConversion(c.primaries), c.rendered);
    }
  }
}

TEST(Bt709Renderer, AnSdrPictureInTheOutputsPrimariesGivesNoPicture) {
  const FramePtr sdr = FirstPicture(testsupport::Fixture("clip.mp4"));
  ASSERT_TRUE(sdr);
  EXPECT_FALSE(IsHdrPicture(*sdr));
  Bt709Renderer converter;
  EXPECT_EQ(converter.Render(*sdr), nullptr);
}

// Broken pictures give no picture, and the next good one converts.
TEST(Bt709Renderer, BrokenPicturesGiveNoPicture) {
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
  Bt709Renderer converter;
  for (const auto& c : cases) {
    FramePtr broken(av_frame_clone(hdr.get()));
    ASSERT_TRUE(broken);
    c.breakIt(*broken);
    EXPECT_EQ(converter.Render(*broken), nullptr) << c.what;
    EXPECT_NE(converter.Render(*hdr), nullptr) << "after " << c.what;
  }
}

}  // namespace
