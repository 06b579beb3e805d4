// A plain export (nothing edits the pictures) hands the encoder the decoders'
// 4:2:0 pictures instead of composed 32-bit frames: it writes the pictures
// the composed export writes (same count, same length, within a small
// difference), and anything that edits a picture, or a shape the decoder
// cannot deliver as the composition would draw it, composes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "MediaMeasure.h"
#include "TestSupport.h"
#include "PlanarFramesGuard.h"
#include "TimeLineConverter.h"

namespace {

using testsupport::Fixture;

struct Written {
  int result = testsupport::kExportNotStarted;
  bool planar = false;
  std::vector<std::vector<uint8_t>> pictures;  // BGRA at the stored size
  int width = 0, height = 0;
  double lastTime = -1;  // of the last picture (s)
  std::string duration;  // of the file, as ffprobe reads it
};

// Builds the project with `build`, exports it with `options` (the planar
// path allowed or not) and reads back what was written.
Written ExportWith(const std::function<void()>& build, ConvertOpts options, bool allowPlanar) {
  Written w;
  CutEngineDestory();
  build();
  {
    PlanarFramesGuard allow(allowPlanar);
    testsupport::g_exportEnd.store(-1);
    if (CutEngineConvert(&options, nullptr) != 0) return w;
    w.planar = g_TimeLineConverter != nullptr && g_TimeLineConverter->UsesPlanarFrames();
    CutEngineSetMsgCallback(testsupport::OnExportMessage);
    if (!testsupport::WaitUntil(120000, [] { return testsupport::g_exportEnd.load() != -1; })) {
      w.result = testsupport::kExportNoEnd;
      return w;
    }
    w.result = testsupport::g_exportEnd.load();
  }
  CutEngineDestory();
  const std::string path = options.settings.outputPath;
  testsupport::ForEachPicture(path, [&w](double seconds, const uint8_t* bgra, int width, int height) {
    w.lastTime = seconds;
    w.width = width;
    w.height = height;
    w.pictures.emplace_back(bgra, bgra + static_cast<size_t>(width) * height * 4);
  });
  w.duration = testsupport::Run({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path})
                   .output;
  return w;
}

// Peak signal to noise over the colour channels of two BGRA pictures (dB;
// 99 when they are equal).
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double sum = 0;
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i % 4 == 3) continue;
    const double d = static_cast<double>(a[i]) - b[i];
    sum += d * d;
    ++count;
  }
  if (sum == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(count)));
}

class ExportPlain : public testsupport::EngineExportTest {};

// Each source exported plain and composed: the same number of pictures over
// the same length, every picture close to the composed one. Sources: the
// same size, scaled down, 29.97 pictures a second, stored turned (shown
// upright), non-square pixels, pictures with an alpha channel.
TEST_F(ExportPlain, PlainExportTakesThePlanarPathAndWritesTheComposedPictures) {
  const std::string ntsc = dir_.File("ntsc.mp4");
  ASSERT_TRUE(testsupport::MakeMedia({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30000/1001:duration=2", "-f",
                                      "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:v",
                                      "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", ntsc}));
  // Red, half transparent on the left, opaque on the right.
  const std::string alpha = dir_.File("alpha.mov");
  ASSERT_TRUE(testsupport::MakeMedia({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=1", "-vf",
                                      "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,160),128,255)'",
                                      "-c:v", "png", "-pix_fmt", "rgba", alpha}));
  struct Case {
    std::string source;
    int width, height;
    int num, den;
    double minPsnr;     // plain against composed, every picture
    bool sourcesShape;  // the source's own size, shape and rate: both are compared with it too
  };
  const Case cases[] = {
      {Fixture("clip.mp4"), 320, 240, 1, 25, 36, true},
      {Fixture("clip.mp4"), 160, 120, 1, 25, 32, false},
      {ntsc, 320, 180, 1001, 30000, 36, true},
      {Fixture("rot90.mp4"), 180, 320, 1, 25, 40, false},
      {Fixture("anamorphic.ts"), 640, 360, 1, 25, 36, false},
      {alpha, 320, 240, 1, 25, 45, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
    auto build = [&c] { ASSERT_GT(testsupport::AddProbedMedia(c.source, 0), 0); };
    // Each case's files under names of their own: the encoder never writes
    // over a file.
    const std::string number = std::to_string(++n);
    // Lossless, so that the pictures compared are those the encoder was given.
    ConvertOpts options = testsupport::Mp4Options(dir_.File("composed" + number + ".mkv"), c.width, c.height);
    std::snprintf(options.settings.format, sizeof options.settings.format, "matroska");
    std::snprintf(options.settings.videoCodec, sizeof options.settings.videoCodec, "ffv1");
    options.settings.frameTimeNum = c.num;
    options.settings.frameTimeDen = c.den;
    const Written composed = ExportWith(build, options, false);
    std::snprintf(options.settings.outputPath, sizeof options.settings.outputPath, "%s",
                  dir_.File("plain" + number + ".mkv").c_str());
    const Written plain = ExportWith(build, options, true);

    ASSERT_EQ(composed.result, CUTENGINE_CONVERT_FINISHED);
    ASSERT_EQ(plain.result, CUTENGINE_CONVERT_FINISHED);
    EXPECT_FALSE(composed.planar);
    EXPECT_TRUE(plain.planar);
    ASSERT_FALSE(composed.pictures.empty());
    ASSERT_EQ(plain.pictures.size(), composed.pictures.size());
    EXPECT_EQ(plain.width, c.width);
    EXPECT_EQ(plain.height, c.height);
    EXPECT_EQ(plain.lastTime, composed.lastTime);
    EXPECT_EQ(plain.duration, composed.duration);
    EXPECT_FALSE(plain.duration.empty());
    double worst = 99;
    for (size_t i = 0; i < plain.pictures.size(); ++i)
      worst = std::min(worst, Psnr(plain.pictures[i], composed.pictures[i]));
    EXPECT_GE(worst, c.minPsnr);
    if (c.sourcesShape) {
      // Without the round trip through 32-bit pixels the pictures are no
      // further from the source's than the composed ones.
      std::vector<std::vector<uint8_t>> source;
      testsupport::ForEachPicture(c.source, [&source](double, const uint8_t* bgra, int width, int height) {
        source.emplace_back(bgra, bgra + static_cast<size_t>(width) * height * 4);
      });
      ASSERT_EQ(source.size(), plain.pictures.size());
      double plainSum = 0, composedSum = 0;
      for (size_t i = 0; i < source.size(); ++i) {
        plainSum += Psnr(plain.pictures[i], source[i]);
        composedSum += Psnr(composed.pictures[i], source[i]);
      }
      EXPECT_GE(plainSum, composedSum - 0.5 * static_cast<double>(source.size()));
      std::printf("[ psnr ] against the source: plain %.1f dB, composed %.1f dB on average\n",
                  plainSum / static_cast<double>(source.size()), composedSum / static_cast<double>(source.size()));
    }
    std::printf("[ psnr ] %s %dx%d: worst %.1f dB over %zu pictures\n", c.source.c_str(), c.width, c.height, worst,
                plain.pictures.size());
  }
}

// Anything that changes a clip's picture, and anything drawn over or
// between clips, composes; so do outputs whose frame the decoder's picture
// does not fill as the composition draws it.
TEST_F(ExportPlain, EditedTimelinesAndUnfittingShapesCompose) {
  // 853 x 480 is not quite 16:9: fitted into 640 x 360 it leaves a column.
  const std::string wide = dir_.File("wide.mp4");
  ASSERT_TRUE(testsupport::MakeMedia({"-f", "lavfi", "-i", "testsrc2=size=853x480:rate=25:duration=1", "-c:v",
                                      "libx264", "-pix_fmt", "yuv444p", wide}));
  struct Case {
    const char* what;
    std::function<void(int clip)> edit;  // on the clip, 0-2 s on the main track
    int width, height;
    int aspectNum, aspectDen;
    std::string source = Fixture("clip.mp4");  // 320 x 240
  };
  const Case cases[] = {
      {"nothing edited", [](int) {}, 320, 240, 0, 0},
      {"a crop", [](int clip) { CutEngine_SetCropRect(clip, 10, 10, 200, 150); }, 320, 240, 0, 0},
      {"a rotation", [](int clip) { CutEngine_SetVideoRotate(clip, 90, 0, 0); }, 320, 240, 0, 0},
      {"a mirror", [](int clip) { CutEngine_SetVideoRotate(clip, 0, 1, 0); }, 320, 240, 0, 0},
      {"a colour adjustment", [](int clip) { CutEngine_SetAjust(clip, 0, 20, 0, 0); }, 320, 240, 0, 0},
      {"an effect", [](int clip) { CutEngine_AddEffect(clip, 1013, 0, 2000000); }, 320, 240, 0, 0},
      {"a show rectangle", [](int clip) { CutEngine_SetShowRect(clip, 0, 0, 203, 129); }, 320, 240, 0, 0},
      {"an overlay clip", [](int) { testsupport::AddProbedMedia(Fixture("red.mp4"), 1, 0, 1000000); }, 320, 240, 0, 0},
      {"a caption",
       [](int) {
         const int caption = CutEngine_AddSubTitleItem(99000, 0, 1000000);
         CutEngine_setSubtitleEffectText(caption, "PLAIN");
       },
       320, 240, 0, 0},
      {"a transition",
       [](int) {
         testsupport::AddProbedMedia(Fixture("clip.mp4"), 0, 1500000, 2000000);
         CutEngine_AddTranition(90030, 1500000, 2000000);
       },
       320, 240, 0, 0},
      {"a still picture after it",
       [](int) {
         DECODER_INFO none{};
         CutEngine_AddVideo(Fixture("picture.png").c_str(), &none, 0, 2000000, 3000000, 0, 1);
       },
       320, 240, 0, 0},
      {"a frame of another shape (bars)", [](int) {}, 320, 180, 0, 0},
      {"an odd frame size", [](int) {}, 319, 240, 0, 0},
      {"a display aspect other than the frame's", [](int) {}, 320, 240, 16, 9},
      {"a source not quite of the frame's shape", [](int) {}, 640, 360, 0, 0, wide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutEngineDestory();
    const int clip = testsupport::AddProbedMedia(c.source, 0, 0, 2000000);
    ASSERT_GT(clip, 0);
    c.edit(clip);
    ConvertOpts options = testsupport::Mp4Options(dir_.File("out.mp4"), c.width, c.height);
    options.settings.aspectNum = c.aspectNum;
    options.settings.aspectDen = c.aspectDen;
    // The encoder may refuse an odd size; the choice is made before it starts.
    const int started = CutEngineConvert(&options, nullptr);
    if (c.width % 2 == 0) {
      ASSERT_EQ(started, 0);
    }
    ASSERT_NE(g_TimeLineConverter, nullptr);
    EXPECT_EQ(g_TimeLineConverter->UsesPlanarFrames(), std::string(c.what) == "nothing edited");
    CutEngineAbort();
    CutEngineDestory();
  }
}

// The switch: turned off, a plain timeline composes; the next export after
// turning it on again takes the planar path.
TEST_F(ExportPlain, TheSwitchForcesComposing) {
  for (bool allow : {false, true}) {
    CutEngineDestory();
    ASSERT_GT(testsupport::AddProbedMedia(Fixture("clip.mp4"), 0, 0, 1000000), 0);
    PlanarFramesGuard planar(allow);
    ConvertOpts options = testsupport::Mp4Options(dir_.File("out.mp4"), 320, 240);
    ASSERT_EQ(CutEngineConvert(&options, nullptr), 0);
    EXPECT_EQ(g_TimeLineConverter->UsesPlanarFrames(), allow);
    CutEngineAbort();
    CutEngineDestory();
  }
  EXPECT_TRUE(CTimeLineConverter::PlanarFramesAllowed());
}

}  // namespace
