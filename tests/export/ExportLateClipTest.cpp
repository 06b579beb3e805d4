// Clips that become composed after their start: on the main track three
// clips overlap when the middle one is shorter than its two transitions, and
// the third then comes into the composition once the first ends. Its picture
// and its sound must be those of that time, not of its in-point. And items
// laid out staggered, each beside many others, export within the decoder
// budget, each item's decoder started once at most.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DecFactory.h"
#include "EngineExport.h"
#include "ExportOptions.h"
#include "MediaMeasure.h"
#include "TestSupport.h"

namespace lateclip {

constexpr int kWidth = 160, kHeight = 96;
constexpr int kFramesPerSecond = 25;
constexpr int64_t kSecond = 1000000;

// Numbered pictures (red: N mod 16, green: N div 16, in steps of 16 and 32)
// at 25 frames a second, as in the media fixtures.
std::string NumberedPictures(double seconds) {
  return "nullsrc=size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
         ":rate=25:duration=" + std::to_string(seconds) +
         ",format=rgb24,geq=r='mod(N,16)*16+8':g='floor(N/16)*32+16':b=128";
}

// Where the clicks of the third clip's source lie (s into it): 10 ms of
// 1 kHz at 0.3 s and every second after.
constexpr double kFirstClick = 0.3;

class ExportLateClip : public testsupport::EngineExportTest {
 protected:
  // The first two clips: numbered pictures without sound, 6 s.
  std::string Silent() {
    const std::string path = dir_.File("silent.mkv");
    if (!made_silent_)
      made_silent_ = testsupport::MakeMedia(
          {"-f", "lavfi", "-i", NumberedPictures(6), "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p", "-bf",
           "0", "-g", "25", path});
    EXPECT_TRUE(made_silent_);
    return path;
  }
  // The third clip: 5 s of numbered pictures (at most 127, which the colours
  // carry) with the clicks.
  std::string Clicking() {
    const std::string path = dir_.File("clicking.mkv");
    if (!made_clicking_)
      made_clicking_ = testsupport::MakeMedia(
          {"-f", "lavfi", "-i", NumberedPictures(5), "-f", "lavfi", "-i",
           "aevalsrc='if(lt(mod(t+0.7,1),0.01),0.8*sin(2*PI*1000*t),0)':sample_rate=44100:duration=5", "-ac", "2",
           "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p", "-bf", "0", "-g", "25", "-c:a", "pcm_s16le", path});
    EXPECT_TRUE(made_clicking_);
    return path;
  }

 private:
  bool made_silent_ = false, made_clicking_ = false;
};

// Three clips on the main track with crossfades between them, the middle one
// shorter than its two transitions: A from 0 to `aEnd`, B from `bStart` for
// `bLength`, C from B's end less a transition until 5 s later.
struct ThreeAtOnce {
  const char* name;
  int64_t transition, aEnd, bLength;
};

// The two shapes: 1 s transitions around a 1.5 s middle clip, and the
// editor's 3 s transitions around a 5.5 s one; in both, C joins the
// composition half a second into itself, when A ends.
TEST_F(ExportLateClip, AClipComposedAfterItsStartShowsAndSoundsItsOwnTime) {
  const ThreeAtOnce shapes[] = {
      {"1 s transitions, 1.5 s middle clip", 1 * kSecond, 5 * kSecond, 1500000},
      {"3 s transitions, 5.5 s middle clip", 3 * kSecond, 6 * kSecond, 5500000},
  };
  for (const ThreeAtOnce& shape : shapes) {
    SCOPED_TRACE(shape.name);
    CutEngineDestory();
    const int64_t bStart = shape.aEnd - shape.transition, bEnd = bStart + shape.bLength;
    const int64_t cStart = bEnd - shape.transition, cEnd = cStart + 5 * kSecond;
    ASSERT_LT(cStart, shape.aEnd) << "three clips on at once";
    ASSERT_GT(testsupport::AddProbedMedia(Silent(), 0, 0, shape.aEnd), 0);
    ASSERT_GT(testsupport::AddProbedMedia(Silent(), 0, bStart, shape.bLength), 0);
    ASSERT_GT(testsupport::AddProbedMedia(Clicking(), 0, cStart, cEnd - cStart), 0);
    ASSERT_GT(CutEngine_AddTranition(90030, bStart, shape.aEnd), 0);
    ASSERT_GT(CutEngine_AddTranition(90030, cStart, bEnd), 0);

    const std::string out = dir_.File("three.mp4");
    std::remove(out.c_str());
    ConvertOpts options = testsupport::Mp4Options(out, kWidth, kHeight);
    options.settings.videoBitRate = 4000000;
    ASSERT_EQ(testsupport::ExportAndWait(options), CUTENGINE_CONVERT_FINISHED) << testsupport::ExportEndReason();

    // C alone on screen, from B's end: each frame C's frame of its time.
    int checked = 0;
    ASSERT_TRUE(testsupport::ForEachPicture(out, [&](double seconds, const uint8_t* bgra, int width, int height) {
      const int64_t t = std::llround(seconds * 1e6);
      if (t < bEnd || t >= cEnd) return;
      const int due = static_cast<int>(std::llround(static_cast<double>(t - cStart) * kFramesPerSecond / 1e6));
      EXPECT_NEAR(testsupport::NumberOfPicture(bgra, width, height), due, 1) << "at " << seconds << " s";
      ++checked;
    }));
    EXPECT_GE(checked, 25);

    // Its clicks where its time puts them: those after A's end, when C is
    // composed, each within a frame.
    std::vector<double> due;
    for (double click = kFirstClick; click < 5; click += 1) {
      const double at = static_cast<double>(cStart) / 1e6 + click;
      if (at > static_cast<double>(shape.aEnd) / 1e6) due.push_back(at);
    }
    const std::vector<double> clicks = testsupport::ClickTimes(out);
    EXPECT_EQ(clicks.size(), due.size());
    for (size_t i = 0; i < std::min(due.size(), clicks.size()); ++i)
      EXPECT_NEAR(clicks[i], due[i], 1.0 / kFramesPerSecond) << "click " << i;
  }
}

// 80 items on each track, 2 s long, one starting every 0.1 s: about twenty
// are on at once, and each becomes composed for its last 0.2 s. The export
// finishes, and no item's decoder is started twice or for nothing: the
// starts are at most the items.
TEST_F(ExportLateClip, StaggeredItemsExportStartingEachDecoderOnceAtMost) {
  constexpr int kItems = 80;
  constexpr int64_t kStep = 100000, kLength = 2 * kSecond;
  const std::string picture = Silent(), sound = Clicking();
  for (int n = 0; n < kItems; ++n) {
    ASSERT_GT(testsupport::AddProbedMedia(picture, 0, n * kStep, kLength), 0);
    ASSERT_GT(testsupport::AddProbedMedia(picture, 1, n * kStep, kLength), 0);
    ASSERT_GT(testsupport::AddProbedMedia(sound, 2, n * kStep, kLength), 0);
  }
  const int64_t startsBefore = DecFactory::StartedCount();
  const std::string out = dir_.File("staggered.mp4");
  ConvertOpts options = testsupport::Mp4Options(out, kWidth, kHeight);
  ASSERT_EQ(testsupport::ExportAndWait(options), CUTENGINE_CONVERT_FINISHED) << testsupport::ExportEndReason();
  const int64_t starts = DecFactory::StartedCount() - startsBefore;
  std::printf("%d staggered items on each of three tracks: %lld decoders started\n", kItems,
              static_cast<long long>(starts));
  EXPECT_LE(starts, 3 * kItems);
}

}  // namespace lateclip
