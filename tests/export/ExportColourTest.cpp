// Colour as the source shows it, in every output: SMPTE bars in sources of
// either standard, tagged or not, in video or full range, exported at sizes of
// both standards (plain exports, whose pictures the decoders hand over as
// 4:2:0, and composed ones), each output decoded as a player decodes it (its
// tags honoured) shows every bar within a few levels of the source decoded
// with its own colour (a BT.2020 SDR source: as ffmpeg's zscale renders it in
// BT.709 primaries), its grey bar as grey as the source's (4:3 sources
// pillarboxed too); and every output carries its colour tags. HDR sources
// come out as ffmpeg's own SDR rendering of them shows them, tagged SDR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ColourBars.h"
#include "EngineExport.h"
#include "ExportOptions.h"
#include "SdrRendering.h"
#include "TestSupport.h"
#include "TimeLineConverter.h"

namespace {

using testsupport::BarsInFile;
using testsupport::Fixture;

// Of one level for the source's own decoding, the encoder's loss and rounding
// in two conversions.
constexpr int kMostBarError = 3;
// Of the grey bar's chroma from the source's: rounding, not a tint.
constexpr double kMostGreyChroma = 0.5;

struct Output {
  const char* name;
  const char* format;
  const char* codec;
  const char* extension;
  int width, height;  // 0: the source's shown size
  int aspectNum, aspectDen;
  int bitRate;
};

// The default profile, MPEG-2 for DVD (16:9 on 720 x 576), full HD, and the
// source's own size (a plain conversion of the file as it is).
const Output kOutputs[] = {
    {"640x360 H.264", "mp4", "libx264", "mp4", 640, 360, 0, 0, 0},
    {"720x576 16:9 MPEG-2", "mpeg", "mpeg2video", "mpg", 720, 576, 16, 9, 8000000},
    {"1920x1080 H.264", "mp4", "libx264", "mp4", 1920, 1080, 0, 0, 0},
    {"own size H.264", "mp4", "libx264", "mp4", 0, 0, 0, 0, 0},
};

// The colour tags a player should find in an output of that size, in
// ffprobe's names and order: range (video), matrix, transfer, primaries.
std::string ExpectedTags(int width, int height) {
  if (height >= 720 || width >= 1280) return "tv,bt709,bt709,bt709";
  if (height == 576) return "tv,bt470bg,smpte170m,bt470bg";
  return "tv,smpte170m,smpte170m,smpte170m";
}

// The colour tags of the output's picture stream, as ExpectedTags gives them.
std::string ColourTags(const std::string& path) {
  std::string tags =
      testsupport::Run({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                        "stream=color_range,color_space,color_transfer,color_primaries", "-of", "csv=p=0", path})
          .output;
  while (!tags.empty() && (tags.back() == '\n' || tags.back() == ',')) tags.pop_back();  // MPEG-PS adds an empty field
  return tags;
}

// Exports the file at `source` alone, as `output` at `width` x `height`, to
// `written`: whether it finished, and whether it was a plain export.
struct Exported {
  bool finished = false;
  bool plain = false;
};
Exported ExportAs(const std::string& source, const Output& output, int width, int height, const std::string& written) {
  ConvertOpts options = testsupport::Mp4Options(written, width, height);
  std::snprintf(options.settings.format, sizeof options.settings.format, "%s", output.format);
  std::snprintf(options.settings.videoCodec, sizeof options.settings.videoCodec, "%s", output.codec);
  options.settings.aspectNum = output.aspectNum;
  options.settings.aspectDen = output.aspectDen;
  options.settings.videoBitRate = output.bitRate;
  options.settings.noAudio = 1;
  Exported exported;
  CutEngineDestory();
  if (testsupport::AddProbedMedia(source, 0) <= 0) return exported;
  exported.finished = testsupport::ExportAndWait(options) == CUTENGINE_CONVERT_FINISHED;
  exported.plain = g_TimeLineConverter != nullptr && g_TimeLineConverter->UsesPlanarFrames();
  CutEngineDestory();
  return exported;
}

class ExportColour : public testsupport::EngineExportTest,
                     public ::testing::WithParamInterface<testsupport::BarsSource> {};
class ExportColourTags : public testsupport::EngineExportTest {};

TEST_P(ExportColour, EveryOutputShowsTheSourcesBars) {
  const testsupport::BarsSource& source = GetParam();
  const std::string path = Fixture(source.fixture);
  const testsupport::BarColours expected = testsupport::BarsOfSource(source);
  ASSERT_TRUE(expected.found) << path;
  const testsupport::GreyBar sourceGrey = testsupport::GreyBarInFile(path);
  ASSERT_TRUE(sourceGrey.found) << path;
  int worst = 0;
  std::string table;
  for (const Output& output : kOutputs) {
    SCOPED_TRACE(output.name);
    const int width = output.width > 0 ? output.width : source.width;
    const int height = output.height > 0 ? output.height : source.height;
    const std::string written = dir_.File(std::string("out.") + output.extension);
    const Exported exported = ExportAs(path, output, width, height, written);
    ASSERT_TRUE(exported.finished);

    EXPECT_EQ(ColourTags(written), ExpectedTags(width, height));
    const testsupport::BarColours shown = BarsInFile(written);
    const int error = testsupport::WorstBarError(shown, expected);
    EXPECT_LE(error, kMostBarError) << "source " << expected.Describe() << "\noutput " << shown.Describe();
    worst = std::max(worst, error);
    // Grey stays grey, as the ffmpeg tool's plain scale keeps it: chroma
    // the source's own (the middle, 128, but for a fixture's rounding),
    // luma the source's grey in video range.
    const testsupport::GreyBar grey = testsupport::GreyBarInFile(written);
    ASSERT_TRUE(grey.found);
    const double greyLuma = 16 + expected.rgb[0][1] * 219.0 / 255;
    EXPECT_LE(std::abs(grey.u - sourceGrey.u), kMostGreyChroma) << grey.Describe() << "; source " << sourceGrey.Describe();
    EXPECT_LE(std::abs(grey.v - sourceGrey.v), kMostGreyChroma) << grey.Describe() << "; source " << sourceGrey.Describe();
    EXPECT_LE(std::abs(grey.y - greyLuma), kMostBarError) << grey.Describe() << "; source's grey " << greyLuma;
    table += std::string(" ") + output.name + (exported.plain ? " (plain)" : " (composed)") + ": " +
             std::to_string(error) + " (grey " + grey.Describe() + ");";
    std::remove(written.c_str());
  }
  std::printf("[ bars ] %s worst bar error per output:%s worst %d\n", source.fixture, table.c_str(), worst);
}

INSTANTIATE_TEST_SUITE_P(Sources, ExportColour, ::testing::ValuesIn(testsupport::BarsSources()),
                         [](const auto& info) { return testsupport::BarsSourceName(info.param); });

// Every container that can carry colour tags carries them: MOV ("colr"),
// Matroska and WebM (Colour elements), MPEG-2's sequence display extension in
// MPEG-PS, and H.264's own parameters in AVI; the bars stay as they were.
TEST_F(ExportColourTags, EveryContainerCarriesThem) {
  const std::string path = Fixture("bars-hd.mp4");
  const testsupport::BarColours expected = BarsInFile(path, "in_color_matrix=bt709:in_range=tv");
  const Output outputs[] = {
      {"MOV", "mov", "libx264", "mov", 1280, 720, 0, 0, 0},
      {"Matroska", "matroska", "libx264", "mkv", 640, 360, 0, 0, 0},
      {"WebM", "webm", "libvpx-vp9", "webm", 1280, 720, 0, 0, 0},
      {"MPEG-2 525 lines", "mpeg", "mpeg2video", "mpg", 720, 480, 16, 9, 8000000},
      {"AVI with H.264", "avi", "libx264", "avi", 854, 480, 0, 0, 0},
  };
  for (const Output& output : outputs) {
    SCOPED_TRACE(output.name);
    const std::string written = dir_.File(std::string("out.") + output.extension);
    ASSERT_TRUE(ExportAs(path, output, output.width, output.height, written).finished);
    EXPECT_EQ(ColourTags(written), ExpectedTags(output.width, output.height));
    EXPECT_LE(testsupport::WorstBarError(BarsInFile(written), expected), kMostBarError);
    std::remove(written.c_str());
  }
}

// JPEG pictures (MJPEG in AVI) are BT.601 in full range at any size, which is
// what their decoders take them for; the encoder would not even open for
// video range.
TEST_F(ExportColourTags, JpegPicturesAreBt601InFullRange) {
  const std::string path = Fixture("bars-hd709.mp4");
  const testsupport::BarColours expected = BarsInFile(path, "in_color_matrix=bt709:in_range=tv");
  const Output mjpeg = {"MJPEG", "avi", "mjpeg", "avi", 1280, 720, 0, 0, 20000000};
  const std::string written = dir_.File("out.avi");
  ASSERT_TRUE(ExportAs(path, mjpeg, mjpeg.width, mjpeg.height, written).finished);
  EXPECT_EQ(ColourTags(written).substr(0, 11), "pc,bt470bg,");
  EXPECT_LE(testsupport::WorstBarError(BarsInFile(written), expected), kMostBarError);
}

// PQ and HLG sources come out in SDR, in the standard of the output's size
// and tagged so, within a few levels of ffmpeg's own rendering of the file
// (zscale, Hable's curve) over their bars and grey steps.
class ExportHdr : public testsupport::EngineExportTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExportHdr, EveryOutputIsRenderedForSdrAndTaggedSo) {
  constexpr int kMaxLevels = 10;
  const std::string path = Fixture(GetParam());
  std::string table;
  for (const Output& output : kOutputs) {
    SCOPED_TRACE(output.name);
    const int width = output.width > 0 ? output.width : 320;
    const int height = output.height > 0 ? output.height : 180;
    const std::string written = dir_.File(std::string("out.") + output.extension);
    ASSERT_TRUE(ExportAs(path, output, width, height, written).finished);
    EXPECT_EQ(ColourTags(written), ExpectedTags(width, height));
    const testsupport::ShownPixels shown = testsupport::PictureInFile(written);
    const testsupport::PatchDifference d =
        testsupport::FlatPatchDifference(testsupport::SdrRenderingOf(path, shown.width, shown.height), shown);
    EXPECT_GE(d.flatPatches * 3, d.patches) << d.Describe();
    EXPECT_LE(d.worst, kMaxLevels) << d.Describe();
    table += std::string(" ") + output.name + ": " + std::to_string(d.worst) + ";";
    std::remove(written.c_str());
  }
  std::printf("[ hdr ] %s worst patch error per output:%s\n", GetParam(), table.c_str());
}

INSTANTIATE_TEST_SUITE_P(Transfers, ExportHdr, ::testing::ValuesIn(testsupport::kHdrFixtures),
                         [](const auto& info) { return std::string(info.param).substr(4, 3) == "pq." ? "Pq" : "Hlg"; });

}  // namespace
