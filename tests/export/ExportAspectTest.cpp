// The shape of exported pictures: a standard-definition output (720 x 576,
// 720 x 480) carries the display aspect of its picture in its stream, and
// every output shows a square as a square on a player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "MediaMeasure.h"
#include "MediaProbe.h"
#include "TestSupport.h"

namespace {

// The white box of a picture: its bounds in stored pixels.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

Box WhiteBox(const uint8_t* bgra, int width, int height) {
  Box box;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = bgra + (static_cast<size_t>(y) * width + x) * 4;
      if (p[0] < 160 || p[1] < 160 || p[2] < 160) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

// "A:B" as a number.
double Ratio(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return 0;
  return std::stod(text.substr(0, colon)) / std::stod(text.substr(colon + 1));
}

class ExportAspect : public testsupport::EngineExportTest {};

TEST_F(ExportAspect, EveryOutputShowsASquareAsASquare) {
  // 16:9 with square pixels: a white square of a third of the height in the
  // middle of black.
  const std::string source = dir_.File("square.mp4");
  ASSERT_TRUE(testsupport::MakeMedia({"-f", "lavfi", "-i", "color=c=black:size=640x360:rate=25:duration=1", "-vf",
                                      "drawbox=x=260:y=120:w=120:h=120:color=white:t=fill", "-c:v", "libx264",
                                      "-pix_fmt", "yuv420p", source}));
  struct Case {
    const char* format;
    const char* codec;
    int width, height;
    int aspectNum, aspectDen;  // as the caller asks; 0, 0 for none
    const char* displayAspect;
    const char* sampleAspect;
    double squareShare;  // the square's height as a share of the frame's
  } cases[] = {
      // Standard definition without an aspect asked for: 16:9, which the
      // 16:9 source fills.
      {"mpeg", "mpeg2video", 720, 576, 0, 0, "16:9", "64:45", 1 / 3.0},
      {"mpeg", "mpeg2video", 720, 480, 0, 0, "16:9", "32:27", 1 / 3.0},
      // 4:3 asked for: the source is letterboxed in it.
      {"mpeg", "mpeg2video", 720, 576, 4, 3, "4:3", "16:15", 0.25},
      // Square pixels where the frame has the picture's shape.
      {"mp4", "libx264", 640, 360, 0, 0, "16:9", "1:1", 1 / 3.0},
      // A display aspect other than the frame's shape.
      {"mp4", "libx264", 640, 480, 16, 9, "16:9", "4:3", 1 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " aspect " +
                 std::to_string(c.aspectNum) + ":" + std::to_string(c.aspectDen));
    CutEngineDestory();
    ASSERT_GT(testsupport::AddProbedMedia(source, 0), 0);
    const std::string out = dir_.File("out-" + std::to_string(c.height) + "-" + std::to_string(c.aspectNum) + "." +
                                      c.format);
    ConvertOpts options = testsupport::Mp4Options(out, c.width, c.height);
    std::snprintf(options.settings.format, sizeof options.settings.format, "%s", c.format);
    std::snprintf(options.settings.videoCodec, sizeof options.settings.videoCodec, "%s", c.codec);
    std::snprintf(options.settings.audioCodec, sizeof options.settings.audioCodec, "%s",
                  std::string(c.format) == "mpeg" ? "mp2" : "aac");
    options.settings.aspectNum = c.aspectNum;
    options.settings.aspectDen = c.aspectDen;
    options.settings.videoBitRate = 4000000;
    ASSERT_EQ(testsupport::ExportAndWait(options), CUTENGINE_CONVERT_FINISHED);

    const auto video = StreamsOfType(ProbeStreams(out), "video");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].at("width"), std::to_string(c.width));
    EXPECT_EQ(video[0].at("height"), std::to_string(c.height));
    EXPECT_EQ(video[0].at("display_aspect_ratio"), c.displayAspect);
    EXPECT_EQ(video[0].at("sample_aspect_ratio"), c.sampleAspect);

    Box box;
    ASSERT_TRUE(testsupport::ForEachPicture(out, [&](double, const uint8_t* bgra, int width, int height) {
      if (box.right < 0) box = WhiteBox(bgra, width, height);
    }));
    ASSERT_GT(box.width(), 0);
    const double shown = box.width() * Ratio(c.sampleAspect) / box.height();
    std::printf("%s %dx%d %d:%d: square stored %dx%d, shown %.3f wide for 1 high, %.3f of the height\n", c.format,
                c.width, c.height, c.aspectNum, c.aspectDen, box.width(), box.height(), shown,
                double(box.height()) / c.height);
    EXPECT_NEAR(shown, 1.0, 0.03);
    EXPECT_NEAR(double(box.height()) / c.height, c.squareShare, 0.02);
  }
}

}  // namespace
