// Frame times of exports: every output frame shows the source frame on screen
// at its time, for the common frame rates in and out, so that no source frame
// repeats or goes missing beyond what the two rates make unavoidable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "MediaMeasure.h"
#include "MediaProbe.h"
#include "TestSupport.h"

namespace {


// A frame rate as the ffmpeg tool writes it and as the export's frame time.
struct Rate {
  const char* text;  // frames per second, for the ffmpeg tool
  int num, den;      // one frame lasts num / den s
};
constexpr Rate k23976{"24000/1001", 1001, 24000}, k24{"24", 1, 24}, k25{"25", 1, 25}, k2997{"30000/1001", 1001, 30000},
    k30{"30", 1, 30}, k50{"50", 1, 50}, k5994{"60000/1001", 1001, 60000}, k60{"60", 1, 60};

constexpr int kWidth = 160, kHeight = 96;
constexpr double kSeconds = 2;

struct Counts {
  int repeated = 0;  // output frames that show the same source frame as the one before
  int missing = 0;   // source frames between the first and the last shown that are never shown
};

Counts Count(const std::vector<int>& shown) {
  Counts c;
  for (size_t i = 1; i < shown.size(); ++i) {
    if (shown[i] == shown[i - 1]) ++c.repeated;
    if (shown[i] > shown[i - 1] + 1) c.missing += shown[i] - shown[i - 1] - 1;
  }
  return c;
}

// The source frame on screen at each output time i × out: the one that began
// last, counting one that begins up to a quarter of a frame (of the shorter
// of the two) after that time, since stored timestamps are rounded. `share`
// scales that quarter: a frame that begins right at its edge may go either
// way.
std::vector<int> OnScreen(int frames, const Rate& in, const Rate& out, double share) {
  const double inFrame = double(in.num) / in.den, outFrame = double(out.num) / out.den;
  const double slack = std::min(inFrame, outFrame) / 4 * share;
  std::vector<int> shown;
  for (int i = 0; i < frames; ++i) shown.push_back(static_cast<int>(std::floor((i * outFrame + slack) / inFrame)));
  return shown;
}

class ExportFrameTimes : public testsupport::EngineExportTest {
 protected:
  // A source rate and container, the output's rate, and the output's
  // container when not MP4 (H.264 and AAC): "avi" is the AVI profile's
  // MPEG-4 Part 2 and MP3.
  struct Case {
    Rate in;
    const char* container;
    Rate out;
    const char* output = "mp4";
  };
  void Check(const Case& c);

  // Two seconds of numbered frames at `rate`, H.264 with B-frames, in
  // `container` (MP4 keeps exact times, Matroska rounds them to milliseconds).
  std::string Source(const Rate& rate, const std::string& container) {
    const std::string path = dir_.File(std::string("numbered-") + std::to_string(rate.den) + "-" +
                                       std::to_string(rate.num) + "." + container);
    if (made_.count(path) == 0) {
      const std::string frames = "nullsrc=size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                 ":rate=" + rate.text + ":duration=" + std::to_string(kSeconds) +
                                 ",format=rgb24,geq=r='mod(N,16)*16+8':g='floor(N/16)*32+16':b=128";
      EXPECT_TRUE(testsupport::MakeMedia({"-f", "lavfi", "-i", frames, "-c:v", "libx264", "-qp", "0", "-pix_fmt",
                                          "yuv444p", "-bf", "2", path}));
      made_[path] = true;
    }
    return path;
  }

  std::map<std::string, bool> made_;
};

// Each output frame shows the source frame of its time.
void ExportFrameTimes::Check(const Case& c) {
  CutEngineDestory();
  ASSERT_GT(testsupport::AddProbedMedia(Source(c.in, c.container), 0, 0, kSeconds * 1e6), 0);
  const std::string out = dir_.File(std::string("out.") + c.output);
  std::remove(out.c_str());
  ConvertOpts options = testsupport::Mp4Options(out, kWidth, kHeight);
  if (std::string(c.output) == "avi") {
    std::snprintf(options.settings.format, sizeof options.settings.format, "avi");
    std::snprintf(options.settings.videoCodec, sizeof options.settings.videoCodec, "mpeg4");
    std::snprintf(options.settings.audioCodec, sizeof options.settings.audioCodec, "libmp3lame");
  }
  options.settings.frameTimeNum = c.out.num;
  options.settings.frameTimeDen = c.out.den;
  options.settings.videoBitRate = 4000000;
  ASSERT_EQ(testsupport::ExportAndWait(options), CUTENGINE_CONVERT_FINISHED);

  std::vector<int> shown;
  std::vector<double> times;
  ASSERT_TRUE(testsupport::ForEachPicture(out, [&](double seconds, const uint8_t* bgra, int width, int height) {
    shown.push_back(testsupport::NumberOfPicture(bgra, width, height));
    times.push_back(seconds);
  }));
  const int expectedFrames = static_cast<int>(std::ceil(kSeconds * c.out.den / c.out.num));
  ASSERT_EQ(static_cast<int>(shown.size()), expectedFrames);
  // As many as the file says it holds (AVI counted an empty one more).
  const std::vector<ProbedStream> video = StreamsOfType(ProbeStreams(out), "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0].at("nb_frames"), std::to_string(expectedFrames));
  // Output frame i is shown at i frames from the start, the first at 0.
  const double outFrame = double(c.out.num) / c.out.den;
  for (size_t i = 0; i < times.size(); ++i)
    EXPECT_NEAR(times[i], static_cast<double>(i) * outFrame, outFrame / 4) << "output frame " << i;
  const std::vector<int> earliest = OnScreen(expectedFrames, c.in, c.out, 0.9);
  const std::vector<int> latest = OnScreen(expectedFrames, c.in, c.out, 1.1);
  const Counts got = Count(shown), due = Count(earliest);
  std::printf("%s %s -> %s: %d repeated (%d due), %d missing (%d due)\n", c.in.text, c.container, c.out.text,
              got.repeated, due.repeated, got.missing, due.missing);
  const double inRate = double(c.in.den) / c.in.num, outRate = double(c.out.den) / c.out.num;
  if (inRate <= outRate) {
    EXPECT_EQ(got.missing, 0);
  }
  if (inRate >= outRate) {
    EXPECT_EQ(got.repeated, 0);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_GE(shown[i], earliest[i]) << "output frame " << i;
    EXPECT_LE(shown[i], latest[i]) << "output frame " << i;
  }
}

// The same rate in and out: every source frame once.
TEST_F(ExportFrameTimes, EveryOutputFrameShowsTheSourceFrameOfItsTimeAtTheSameRate) {
  const Case cases[] = {
      {k23976, "mp4", k23976}, {k24, "mp4", k24}, {k25, "mp4", k25}, {k2997, "mp4", k2997}, {k30, "mp4", k30},
      {k50, "mp4", k50}, {k5994, "mp4", k5994}, {k60, "mp4", k60}, {k30, "mkv", k30}, {k23976, "mkv", k23976},
      {k5994, "mkv", k5994},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in.text) + " " + c.container + " to " + c.out.text);
    Check(c);
    if (HasFatalFailure()) return;
  }
}

// AVI stores no times, only the order of the pictures: every picture in its
// place from the first, none added (an empty one after the first once put
// every later picture a frame late).
TEST_F(ExportFrameTimes, EveryAviFrameShowsTheSourceFrameOfItsTime) {
  const Case cases[] = {{k25, "mp4", k25, "avi"}, {k2997, "mp4", k2997, "avi"}, {k30, "mp4", k24, "avi"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in.text) + " " + c.container + " to " + c.out.text + " AVI");
    Check(c);
    if (HasFatalFailure()) return;
  }
}

// Other rates: repeats only where the output is faster, losses only where
// it is slower.
TEST_F(ExportFrameTimes, EveryOutputFrameShowsTheSourceFrameOfItsTimeAtAnotherRate) {
  const Case cases[] = {
      {k30, "mp4", k24}, {k24, "mp4", k30}, {k60, "mp4", k30}, {k30, "mp4", k60}, {k25, "mp4", k2997},
      {k2997, "mp4", k30}, {k30, "mp4", k2997}, {k5994, "mp4", k2997}, {k23976, "mp4", k24}, {k50, "mp4", k25},
      {k24, "mp4", k5994},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in.text) + " " + c.container + " to " + c.out.text);
    Check(c);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
