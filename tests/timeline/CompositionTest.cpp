// Composing pictures and sound of a whole timeline from real media decoded
// through "ffdec", stepping the time in 100 ms ticks as a player does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DecFactory.h"
#include "EngineGlobals.h"
#include "OverlayPictures.h"
#include "ShareLayout.h"
#include "SharedBlock.h"
#include "TestSupport.h"
#include "TimeLineBase.h"
#include "VideoItem.h"
#include "VideoManager.h"
#include "XDebug.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Fixture;

constexpr int W = 406, H = 258;
constexpr int kTick = 100000;
constexpr int kTickBytes = 8820;

struct Pixel {
  int b, g, r, a;
};

// A composition at the preview size, reading as an export does (every read
// waits for its decoder); 1/10 s per frame unless told otherwise.
class Composer : public CTimeLineBase {
 public:
  explicit Composer(int framesPerSecond = 10)
      : step_(1000000 / framesPerSecond), soundBytes_(22050 / framesPerSecond * 4) {
    SetProject(*g_VideoManager);
    EXPECT_TRUE(Init(1, framesPerSecond, 22050, 2, 16, W, H));
  }
  // Steps from 0 up to and including `until`, composing every frame.
  void RunTo(int64_t until) {
    for (; next_ <= until; next_ += step_) {
      currentTime.store(next_);
      NextTime();
      ProcessFrame(0, nullptr, secondPicture_);
      ProcessAudio(soundBytes_);
    }
  }
  // As an export composes: the second frame only where a transition needs it.
  void WithoutSecondPicture() { secondPicture_ = false; }
  // As an export starts: its decoders are started for an export, and it
  // composes without the second frame.
  void AsAnExport() {
    StartDecodersAhead(0);
    WithoutSecondPicture();
  }
  // Composes frame `index` (and every frame before it not composed yet).
  void RunToFrame(int index) { RunTo(static_cast<int64_t>(index) * step_); }
  const unsigned char* Frame() const { return outputFrame(); }
  Pixel At(int x, int y) const {
    if (outputFrame() == nullptr) return {-1, -1, -1, -1};  // Init failed (reported)
    const unsigned char* p = outputFrame() + (static_cast<size_t>(y) * W + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  std::vector<int16_t> Sound() const {
    const auto* s = reinterpret_cast<const int16_t*>(outputAudio());
    return std::vector<int16_t>(s, s + kTickBytes / 2);
  }

 private:
  int64_t step_;
  int soundBytes_;  // one frame's sound
  int64_t next_ = 0;
  bool secondPicture_ = true;
};

DECODER_INFO Probe(const std::string& name) {
  DECODER_INFO info{};
  EXPECT_EQ(CutEngine_GetMediaInfo(Fixture(name).c_str(), "", &info), 0) << name;
  return info;
}

int AddMedia(const std::string& name, int64_t start, int64_t end, int line, int kind = 0) {
  DECODER_INFO info = Probe(name);
  return CutEngine_AddVideo(Fixture(name).c_str(), &info, 0, start, end, line, kind);
}

int AddPicture(const std::string& name, int64_t start, int64_t end, int line) {
  DECODER_INFO info{};  // a still picture learns its size when it is loaded
  return CutEngine_AddVideo(Fixture(name).c_str(), &info, 0, start, end, line, 1);
}

void ExpectColour(const Pixel& p, int r, int g, int b, int tolerance, const char* what) {
  EXPECT_NEAR(p.r, r, tolerance) << what;
  EXPECT_NEAR(p.g, g, tolerance) << what;
  EXPECT_NEAR(p.b, b, tolerance) << what;
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// The picture blocks of this process's decoders (their options and sound
// blocks left out), mapped while the view lives.
class FrameBlocks {
 public:
  FrameBlocks() {
    for (const std::string& name : testsupport::OwnSharedBlocks()) {
      struct stat st {};
      if (::stat(("/dev/shm/" + name).c_str(), &st) != 0) continue;  // gone in between
      if (st.st_size == sizeof(share::ShareOpt) || st.st_size == sizeof(share::AudioShare)) continue;
      share::Block block = share::OpenBlock(name.c_str(), static_cast<size_t>(st.st_size), 0);
      if (block) blocks_.push_back(block);
    }
  }
  ~FrameBlocks() {
    for (share::Block& block : blocks_) share::UnmapBlock(block);
  }
  FrameBlocks(const FrameBlocks&) = delete;
  FrameBlocks& operator=(const FrameBlocks&) = delete;
  size_t size() const { return blocks_.size(); }
  // The bytes of each of block `i`'s picture slots.
  int64_t SlotBytes(size_t i) const {
    return (static_cast<int64_t>(blocks_[i].size) - int64_t{share::kFrameSlotsOffset} -
            int64_t{share::kFrameTrailerBytes}) /
           share::kSlotCount;
  }
  // The size of the picture in block `i`'s first slot, as its writer says.
  std::pair<int, int> FirstPictureSize(size_t i) const {
    const share::SlotTrailer trailer = share::ReadSlotTrailer(share::SlotAddress(blocks_[i].data, 0, SlotBytes(i)),
                                                              SlotBytes(i) - share::kDecoderSlotExtra);
    return {trailer.width, trailer.height};
  }
  // The size block `i`'s reader asks its writer for.
  std::pair<int, int> WantedSize(size_t i) const {
    auto* head = static_cast<share::VideoShare*>(blocks_[i].data);
    return {share::Atomic(head->wantedWidth).load(), share::Atomic(head->wantedHeight).load()};
  }

 private:
  std::vector<share::Block> blocks_;
};

class Composition : public ::testing::Test {
 protected:
  void TearDown() override { CutEngineDestory(); }
};

TEST_F(Composition, CrossfadeIsHalfwayInItsMiddle) {
  ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
  ASSERT_GT(AddMedia("blue.mp4", 3000000, 7000000, 0), 0);
  ASSERT_GT(CutEngine_AddTranition(90030, 3000000, 4000000), 0);
  Composer c;
  c.RunTo(1000000);
  ExpectColour(c.At(203, 129), 200, 40, 40, 12, "clip A alone");
  c.RunTo(3500000);
  ExpectColour(c.At(203, 129), 120, 40, 120, 16, "halfway through the crossfade");
  c.RunTo(5000000);
  ExpectColour(c.At(203, 129), 40, 40, 200, 12, "clip B alone");
  // A 4:3 clip keeps its proportions: bands at the sides are empty.
  EXPECT_EQ(c.At(5, 129).a, 0);
}

// What the crossfade makes of two flat colours when B is laid over A with
// alpha t × 255 / D (one step of rounding either way).
void ExpectCrossfade(const Pixel& p, const Pixel& a, const Pixel& b, int64_t t, int64_t d, const std::string& what) {
  const int alpha = static_cast<int>(t * 255 / d);
  auto mix = [&](int from, int to) { return from + (to - from) * alpha / 255; };
  EXPECT_NEAR(p.r, mix(a.r, b.r), 3) << what;
  EXPECT_NEAR(p.g, mix(a.g, b.g), 3) << what;
  EXPECT_NEAR(p.b, mix(a.b, b.b), 3) << what;
}

// The crossfade from 3 to 4 s between clip A (0-4 s) and clip B (3-7 s), at
// the preview's 10 and an export's 25 frames per second: every frame inside
// mixes the two, and the frame at 4 s, where A has ended, is B itself.
TEST_F(Composition, CrossfadeEndsOnTheIncomingClipNotOnBlack) {
  for (int fps : {10, 25}) {
    SCOPED_TRACE(fps);
    ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
    ASSERT_GT(AddMedia("blue.mp4", 3000000, 7000000, 0), 0);
    ASSERT_GT(CutEngine_AddTranition(90030, 3000000, 4000000), 0);
    Composer c(fps);
    c.RunToFrame(2 * fps);
    const Pixel red = c.At(100, 100);
    ExpectColour(red, 200, 40, 40, 12, "clip A alone");
    c.RunToFrame(5 * fps);
    const Pixel blue = c.At(100, 100);
    ExpectColour(blue, 40, 40, 200, 12, "clip B alone");
    CutEngineDestory();

    ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
    ASSERT_GT(AddMedia("blue.mp4", 3000000, 7000000, 0), 0);
    ASSERT_GT(CutEngine_AddTranition(90030, 3000000, 4000000), 0);
    Composer fade(fps);
    for (int frame = 3 * fps; frame < 4 * fps; ++frame) {
      fade.RunToFrame(frame);
      const int64_t t = static_cast<int64_t>(frame) * 1000000 / fps - 3000000;
      ExpectCrossfade(fade.At(100, 100), red, blue, t, 1000000, "frame " + std::to_string(frame));
    }
    fade.RunToFrame(4 * fps);
    ExpectColour(fade.At(100, 100), blue.r, blue.g, blue.b, 2, "the frame at the end");
    EXPECT_EQ(fade.At(100, 100).a, 255);
    CutEngineDestory();
  }
}

// A transition on the last clip has no incoming clip: it fades into the
// empty frame, and after the clip's end nothing is drawn.
TEST_F(Composition, TransitionOnTheLastClipFadesIntoTheEmptyFrame) {
  ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
  ASSERT_GT(CutEngine_AddTranition(90030, 3000000, 4000000), 0);
  Composer c(25);
  c.RunToFrame(50);
  const Pixel red = c.At(100, 100);
  for (int frame = 75; frame < 100; ++frame) {
    c.RunToFrame(frame);
    ExpectCrossfade(c.At(100, 100), red, Pixel{0, 0, 0, 0}, (frame - 75) * 40000, 1000000,
                    "frame " + std::to_string(frame));
  }
  c.RunToFrame(100);
  EXPECT_EQ(c.At(100, 100).a, 0);
  ExpectColour(c.At(100, 100), 0, 0, 0, 0, "after the clip");
}

struct NumberedClip {
  int64_t inPoint, start, end;
};

// Clips of "numbered.mp4", whose frames carry their number in their colour,
// composed at 25 frames a second from frame 0 to `frames` - 1: every composed
// frame is the source frame of its time, the first of each clip included, and
// every `every` frames the decoders running are those of the clips on screen
// and of those starting within `ahead`.
void ExpectSourceFramesAndDecoders(Composer& c, const std::vector<NumberedClip>& clips, int frames, int64_t ahead,
                                   int every) {
  auto number = [](const Pixel& p) {
    return static_cast<int>(std::lround((p.r - 8) / 16.0) + 16 * std::lround((p.g - 16) / 32.0));
  };
  for (int frame = 0; frame < frames; ++frame) {
    c.RunToFrame(frame);
    const int64_t t = frame * 40000;
    const NumberedClip* on = nullptr;
    for (const NumberedClip& clip : clips)
      if (clip.start <= t && t < clip.end) on = &clip;
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(number(c.At(203, 129)), static_cast<int>((on->inPoint + t - on->start) / 40000)) << "frame " << frame;
    if (frame % every != 0) continue;
    size_t decoding = 0;
    for (const NumberedClip& clip : clips) decoding += t < clip.end && clip.start - t <= ahead;
    // (A stopped decoder takes a moment to leave.)
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return testsupport::ChildrenNamed("ffdec").size() == decoding; }))
        << "frame " << frame;
  }
}

void AddNumberedClips(const std::vector<NumberedClip>& clips) {
  for (const NumberedClip& clip : clips) {
    DECODER_INFO info = Probe("numbered.mp4");
    ASSERT_GT(CutEngine_AddVideo(Fixture("numbered.mp4").c_str(), &info, clip.inPoint, clip.start, clip.end, 0, 0), 0);
  }
}

// From in-points 0, 1 s and 0.52 s, as the player composes: each clip's
// decoder runs from a second before the clip starts.
TEST_F(Composition, ClipsStartOnTheirFirstPictureWithDecodersStartedAhead) {
  const std::vector<NumberedClip> clips = {{0, 0, 1000000}, {1000000, 1000000, 2400000}, {520000, 2400000, 3000000}};
  AddNumberedClips(clips);
  Composer c(25);
  ExpectSourceFramesAndDecoders(c, clips, 75, 1000000, 5);
}

// As an export composes: decoders look three seconds ahead and those for time
// 0 are started before the first pass. They run before any frame is composed,
// and every clip still starts on its first picture (a decoder that is ready
// when its clip comes on screen is read from its first picture, not moved on).
TEST_F(Composition, ExportLookAheadStartsDecodersEarlyAndKeepsEveryFirstPicture) {
  const std::vector<NumberedClip> clips = {{0, 0, 1000000}, {1000000, 1000000, 2400000}, {520000, 2400000, 4000000}};
  AddNumberedClips(clips);
  constexpr int64_t kAhead = 3000000;
  Composer c(25);
  c.SetStartAhead(kAhead);
  c.StartDecodersAhead(0);
  EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [] { return testsupport::ChildrenNamed("ffdec").size() == 3u; }));
  ExpectSourceFramesAndDecoders(c, clips, 100, kAhead, 10);
}

TEST_F(Composition, OverlayPictureFillsItsShowRectangleOnly) {
  int id = AddPicture("overlay.png", 0, 2000000, 1);
  ASSERT_GT(id, 0);
  ASSERT_EQ(CutEngine_SetShowRect(id, 203, 129, 203, 129), 0);
  Composer c;
  c.RunTo(500000);
  int inside = 0, outsideDrawn = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      Pixel p = c.At(x, y);
      if (x >= 203 && y >= 129) {
        inside += (p.a == 255 && p.g > 240 && p.r < 16 && p.b < 16);
      } else {
        outsideDrawn += (p.a != 0);
      }
    }
  }
  EXPECT_EQ(inside, 203 * 129);
  EXPECT_EQ(outsideDrawn, 0);
}

TEST_F(Composition, WidePictureInAShowRectangleIsLetterboxedWithTransparentBands) {
  int id = AddPicture("wide.png", 0, 2000000, 1);
  ASSERT_EQ(CutEngine_SetShowRect(id, 203, 129, 203, 129), 0);
  Composer c;
  c.RunTo(500000);
  EXPECT_EQ(c.At(300, 131).a, 0);  // band above
  EXPECT_EQ(c.At(300, 190).a, 255);
  ExpectColour(c.At(300, 190), 255, 255, 0, 2, "the picture");
  EXPECT_EQ(c.At(300, 254).a, 0);  // band below
  EXPECT_EQ(c.At(100, 190).a, 0);  // outside the show rectangle
}

TEST_F(Composition, FullFramePictureKeepsItsProportions) {
  // A 2:1 picture in the 406 x 258 frame fills rows 27 to 229, edge to edge,
  // with empty bands above and below (not a smaller picture inside black).
  ASSERT_GT(AddPicture("wide.png", 0, 2000000, 0), 0);
  Composer c;
  c.RunTo(500000);
  for (int y : {30, 128, 226}) ExpectColour(c.At(5, y), 255, 255, 0, 2, "the picture");
  for (int y : {20, 236}) EXPECT_EQ(c.At(200, y).a, 0) << y;
}

// An export leaves out the second picture where no transition is on screen.
// Every frame stays what the player composes, which draws it always: two
// numbered clips crossfading (and the last one fading into the empty frame),
// and, without transitions, two clips overlapping on the main track with an
// effect and an overlay picture, where the later clip must still be read on
// every frame to start on its own picture.
TEST_F(Composition, ExportWithoutTheSecondPictureComposesTheSameFrames) {
  struct Case {
    const char* name;
    std::function<void()> build;
  };
  auto numbered = [](int64_t inPoint, int64_t start, int64_t end) {
    DECODER_INFO info = Probe("numbered.mp4");
    return CutEngine_AddVideo(Fixture("numbered.mp4").c_str(), &info, inPoint, start, end, 0, 0);
  };
  const Case cases[] = {
      {"crossfades",
       [&] {
         ASSERT_GT(numbered(0, 0, 1600000), 0);
         ASSERT_GT(numbered(520000, 1200000, 2800000), 0);
         ASSERT_GT(CutEngine_AddTranition(90030, 1200000, 1600000), 0);
         ASSERT_GT(CutEngine_AddTranition(90030, 2400000, 2800000), 0);
       }},
      {"no transition",
       [&] {
         ASSERT_GT(numbered(0, 0, 1600000), 0);
         const int later = numbered(520000, 1200000, 2800000);
         ASSERT_GT(later, 0);
         ASSERT_GT(CutEngine_AddEffect(later, 1013, 1200000, 2800000), 0);
         ASSERT_GT(AddPicture("overlay.png", 400000, 800000, 1), 0);
       }},
  };
  constexpr int kFrames = 70;  // 2.8 s at 25 frames a second
  const size_t bytes = static_cast<size_t>(W) * H * 4;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    test.build();
    std::vector<std::vector<unsigned char>> shown;
    {
      Composer player(25);
      for (int frame = 0; frame < kFrames; ++frame) {
        player.RunToFrame(frame);
        shown.emplace_back(player.Frame(), player.Frame() + bytes);
      }
    }
    Composer exporter(25);
    exporter.WithoutSecondPicture();
    for (int frame = 0; frame < kFrames; ++frame) {
      exporter.RunToFrame(frame);
      ASSERT_EQ(std::memcmp(exporter.Frame(), shown[frame].data(), bytes), 0) << "frame " << frame;
    }
    CutEngineDestory();
  }
}

// Only the parts of a frame a picture does not cover are cleared: what an
// earlier frame or the caller's target held must leave no trace. The overlay
// covers the whole frame first, then sits pillarboxed in a flat rectangle
// over a letterboxed main picture; the frame composed after that history into a
// target full of garbage equals the one composed at once into a clean target.
TEST_F(Composition, EveryPixelIsWrittenWhateverTheFramesHeldBefore) {
  ASSERT_GT(AddPicture("wide.png", 0, 4000000, 0), 0);
  const int first = AddPicture("overlay.png", 0, 2000000, 1);
  const int second = AddPicture("wide.png", 2000000, 4000000, 1);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_EQ(CutEngine_SetShowRect(first, 0, 0, W, H), 0);
  ASSERT_EQ(CutEngine_SetShowRect(second, 203, 129, 203, 50), 0);
  constexpr int64_t kAt = 2500000;
  const size_t bytes = static_cast<size_t>(W) * H * 4;
  std::vector<unsigned char> afterHistory(bytes, 0xA5), atOnce(bytes, 0);
  {
    Composer c;
    c.RunTo(kAt - kTick);
    c.currentTime.store(kAt);
    c.NextTime();
    c.ProcessFrame(0, afterHistory.data());
  }
  {
    Composer c;
    c.currentTime.store(kAt);
    c.NextTime();
    c.ProcessFrame(0, atOnce.data());
  }
  int differing = 0;
  for (size_t i = 0; i < bytes; ++i) differing += afterHistory[i] != atOnce[i];
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(atOnce[(static_cast<size_t>(5) * W + 100) * 4 + 3], 0);  // band above the main picture
  EXPECT_EQ(atOnce[(static_cast<size_t>(150) * W + 300) * 4 + 3], 255);  // the overlay
}

TEST_F(Composition, PictureThatCannotBeLoadedDrawsNothing) {
  ASSERT_GT(AddPicture("quad.png", 0, 1000000, 0), 0);
  ASSERT_GT(AddPicture("text.mp4", 1000000, 3000000, 0), 0);
  Composer c;
  c.RunTo(500000);
  EXPECT_EQ(c.At(100, 60).a, 255);
  c.RunTo(1500000);
  int drawn = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) drawn += c.At(x, y).a != 0;
  EXPECT_EQ(drawn, 0);  // not the previous picture, not garbage
  // Read through our own descriptor: another process may have made the
  // fixed log path anew meanwhile.
  std::string log = testsupport::ReadFile("/proc/self/fd/" + std::to_string(GetLogFileHandle()));
  EXPECT_NE(log.find(" *** Faild to load file: " + Fixture("text.mp4") + " \n"), std::string::npos) << log;
}

TEST_F(Composition, CaptionShowsOnlyWithinItsTime) {
  int caption = CutEngine_AddSubTitleItem(99000, 0, 2000000);
  ASSERT_GT(caption, 0);
  ASSERT_EQ(CutEngine_setSubtitleEffectText(caption, "CAPTION TEXT"), 0);
  ASSERT_EQ(CutEngine_setSubtitleEffectFontSize(caption, 40), 0);
  ASSERT_EQ(CutEngine_setSubtitleEffectFontColor(caption, static_cast<int>(0xFFFFFFFFu)), 0);
  Composer c;
  auto drawn = [&] {
    int count = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) count += c.At(x, y).a != 0;
    return count;
  };
  c.RunTo(500000);
  EXPECT_GT(drawn(), 200);
  c.RunTo(2500000);
  EXPECT_EQ(drawn(), 0);
}

TEST_F(Composition, CropRotationFlipsAndColourMoveKnownPixels) {
  // Quadrants: red, green / blue, white.
  int id = AddPicture("quad.png", 0, 10000000, 0);
  ASSERT_GT(id, 0);
  struct Probe {
    int x, y;
  };
  const Probe tl{100, 60}, tr{300, 60}, bl{100, 200}, br{300, 200};
  Composer c;
  int64_t t = 0;
  auto compose = [&] {
    t += kTick;
    c.RunTo(t);
  };
  compose();
  ExpectColour(c.At(tl.x, tl.y), 255, 0, 0, 3, "top left");
  ExpectColour(c.At(tr.x, tr.y), 0, 255, 0, 3, "top right");
  ExpectColour(c.At(bl.x, bl.y), 0, 0, 255, 3, "bottom left");
  ExpectColour(c.At(br.x, br.y), 255, 255, 255, 3, "bottom right");

  ASSERT_EQ(CutEngine_SetVideoRotate(id, 0, 1, 0), 0);
  compose();
  ExpectColour(c.At(tl.x, tl.y), 0, 255, 0, 3, "flipped left-right");
  ASSERT_EQ(CutEngine_SetVideoRotate(id, 0, 0, 1), 0);
  compose();
  ExpectColour(c.At(tl.x, tl.y), 0, 0, 255, 3, "flipped top-bottom");
  ASSERT_EQ(CutEngine_SetVideoRotate(id, 0, 1, 1), 0);
  compose();
  ExpectColour(c.At(tl.x, tl.y), 255, 255, 255, 3, "flipped both ways");
  ASSERT_EQ(CutEngine_SetVideoRotate(id, 180, 0, 0), 0);
  compose();
  ExpectColour(c.At(tl.x, tl.y), 255, 255, 255, 3, "half a turn");
  ExpectColour(c.At(br.x, br.y), 255, 0, 0, 3, "half a turn");
  // A quarter turn counter-clockwise about the centre (203, 129).
  ASSERT_EQ(CutEngine_SetVideoRotate(id, 90, 0, 0), 0);
  compose();
  ExpectColour(c.At(163, 79), 0, 255, 0, 3, "quarter turn, upper left of centre");
  ExpectColour(c.At(243, 79), 255, 255, 255, 3, "quarter turn, upper right of centre");
  ExpectColour(c.At(163, 179), 255, 0, 0, 3, "quarter turn, lower left of centre");
  ExpectColour(c.At(243, 179), 0, 0, 255, 3, "quarter turn, lower right of centre");
  ASSERT_EQ(CutEngine_SetVideoRotate(id, 0, 0, 0), 0);

  // The top right quadrant alone fills the frame.
  ASSERT_EQ(CutEngine_SetCropRect(id, 203, 0, 203, 129), 0);
  compose();
  for (const Probe& p : {tl, tr, bl, br}) ExpectColour(c.At(p.x, p.y), 0, 255, 0, 3, "cropped");
  ASSERT_EQ(CutEngine_SetCropRect(id, 0, 0, 406, 258), 0);

  ASSERT_EQ(CutEngine_SetAjust(id, 0, 50, 0, 0), 0);  // brightness +50
  compose();
  ExpectColour(c.At(tl.x, tl.y), 255, 50, 50, 3, "brighter");
  ExpectColour(c.At(br.x, br.y), 255, 255, 255, 3, "white stays white");
}

// Colour adjustments act on the picture alone: the bars beside a picture of
// other proportions stay empty (black, transparent) whatever the brightness,
// contrast and saturation, while the picture itself changes. A 4:3 clip on
// the main row (bars left and right, columns 0-30 and 375-405), a 2:1
// picture on the main row (rows 0-26 and 230-257) and the same picture in
// an overlay's show rectangle (bands inside the rectangle).
TEST_F(Composition, ColourAdjustmentsLeaveTheBarsEmpty) {
  struct Point {
    int x, y;
  };
  struct Placement {
    const char* what;
    const char* fixture;
    int kind, line;
    bool overlay;
    Point bars[2], inside;
  };
  const Placement placements[] = {
      {"4:3 clip, main row", "red.mp4", 0, 0, false, {{10, 129}, {395, 129}}, {203, 129}},
      {"2:1 picture, main row", "wide.png", 1, 0, false, {{200, 10}, {200, 245}}, {200, 128}},
      {"2:1 picture, overlay", "wide.png", 1, 1, true, {{300, 131}, {300, 254}}, {300, 190}},
  };
  struct Adjustment {
    const char* what;
    int saturation, brightness, contrast;
  };
  const Adjustment adjustments[] = {
      {"brightness +50", 0, 50, 0}, {"brightness -40", 0, -40, 0}, {"contrast -60", 0, 0, -60},
      {"all three", -80, 20, 30}};
  for (const Placement& place : placements) {
    for (const Adjustment& adjust : adjustments) {
      SCOPED_TRACE(std::string(place.what) + ", " + adjust.what);
      const int id = place.kind == 1 ? AddPicture(place.fixture, 0, 10000000, place.line)
                                     : AddMedia(place.fixture, 0, 5000000, place.line);
      ASSERT_GT(id, 0);
      if (place.overlay) ASSERT_EQ(CutEngine_SetShowRect(id, 203, 129, 203, 129), 0);
      {
        Composer c;
        c.RunTo(200000);
        const Pixel plain = c.At(place.inside.x, place.inside.y);
        ASSERT_EQ(CutEngine_SetAjust(id, adjust.saturation, adjust.brightness, adjust.contrast, 0), 0);
        c.RunTo(400000);
        for (const Point& bar : place.bars) {
          const Pixel p = c.At(bar.x, bar.y);
          EXPECT_EQ(p.r + p.g + p.b + p.a, 0)
              << "bar at " << bar.x << "," << bar.y << ": " << p.r << " " << p.g << " " << p.b << " " << p.a;
        }
        const Pixel now = c.At(place.inside.x, place.inside.y);
        EXPECT_GT(std::abs(now.r - plain.r) + std::abs(now.g - plain.g) + std::abs(now.b - plain.b), 20)
            << "the picture changes: " << plain.r << " " << plain.g << " " << plain.b << " to " << now.r << " "
            << now.g << " " << now.b;
        EXPECT_EQ(now.a, 255);
      }
      CutEngineDestory();
    }
  }
}

// Every picture is drawn whole and as it is shown, fitted into the frame:
// turned by its file's orientation or by a quarter turn of the item, at
// square pixels, large photographs decoded smaller. The fixtures hold four
// coloured quadrants (red, green / blue, white as stored).
TEST_F(Composition, PicturesAreShownWholeAndFitted) {
  struct Case {
    const char* fixture;
    int kind;      // 1 still picture (loaded by the engine), 0 decoded by "ffdec"
    int rotation;  // the item's, counter-clockwise
    int x, y, width, height;  // where the picture lies
    const char* quadrants;    // top left, top right, bottom left, bottom right
  };
  const Case cases[] = {
      {"quad.png", 1, 0, 0, 0, 406, 258, "RGBW"},
      {"quad.png", 1, 90, 121, 0, 163, 258, "GWRB"},
      {"quad.png", 1, 270, 121, 0, 163, 258, "BRWG"},
      {"quad169.mp4", 0, 90, 130, 0, 145, 258, "GWRB"},
      {"rot90.mp4", 0, 0, 130, 0, 145, 258, "GWRB"},
      {"rot90.mp4", 0, 270, 0, 15, 406, 228, "RGBW"},  // the file's turn undone by the item's
      {"anamorphic.ts", 0, 0, 0, 15, 406, 228, "RGBW"},
      {"exif6.jpg", 0, 0, 130, 0, 145, 258, "BRWG"},
      {"exif6.jpg", 1, 0, 130, 0, 145, 258, "BRWG"},
      {"photo48.jpg", 0, 0, 31, 0, 344, 258, "RGBW"},
      {"photo48.jpg", 1, 0, 31, 0, 344, 258, "RGBW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " kind " + std::to_string(c.kind) + " turned " + std::to_string(c.rotation));
    const int id = c.kind == 1 ? AddPicture(c.fixture, 0, 2000000, 0) : AddMedia(c.fixture, 0, 2000000, 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(CutEngine_SetVideoRotate(id, c.rotation, 0, 0), 0);
    {
      Composer composer;
      composer.RunTo(500000);
      EXPECT_EQ(testsupport::QuadrantColours(composer.Frame(), W * 4, c.x, c.y, c.width, c.height), c.quadrants);
      // Its corners are inside the frame, and what lies beside it is empty.
      const int right = c.x + c.width - 3, bottom = c.y + c.height - 3;
      for (const Pixel& p : {composer.At(c.x + 2, c.y + 2), composer.At(right, c.y + 2), composer.At(c.x + 2, bottom),
                             composer.At(right, bottom)})
        EXPECT_EQ(p.a, 255);
      if (c.x > 2) {
        EXPECT_EQ(composer.At(c.x - 3, H / 2).a, 0);
      }
      if (c.y > 2) {
        EXPECT_EQ(composer.At(W / 2, c.y - 3).a, 0);
      }
    }
    CutEngineDestory();
  }
}

// Each decoder delivers its pictures at the size the frame shows them, not at
// its source's: the picture is scaled once, where it is decoded, and drawing
// it only copies or turns it. Read from the size the decoder writes behind
// its first picture in the frame ring.
TEST_F(Composition, EachDecoderDeliversItsPictureAtTheSizeShown) {
  struct Case {
    const char* what;
    const char* fixture;
    int rotation;
    int cropX, cropY, cropWidth, cropHeight;  // 0 × 0: none
    int showX, showY, showWidth, showHeight;  // 0 × 0: full frame
    int width, height;                        // the pictures delivered
  };
  const Case cases[] = {
      {"320x240 filling the frame's height: as it is", "clip.mp4", 0, 0, 0, 0, 0, 0, 0, 0, 0, 320, 240},
      {"turned by its file, 145 x 258 in the frame", "rot90.mp4", 0, 0, 0, 0, 0, 0, 0, 0, 0, 145, 258},
      {"turned back by the item, 406 x 228: the whole source", "rot90.mp4", 270, 0, 0, 0, 0, 0, 0, 0, 0, 180, 320},
      {"a quarter of the frame", "clip.mp4", 0, 0, 0, 0, 0, 0, 0, 203, 129, 172, 129},
      {"a small crop filling a quarter: the whole source", "clip.mp4", 0, 0, 0, 80, 60, 0, 0, 203, 129, 320, 240},
      {"a 48-megapixel photograph in 344 x 258", "photo48.jpg", 0, 0, 0, 0, 0, 0, 0, 0, 0, 344, 258},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = AddMedia(c.fixture, 0, 2000000, 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(CutEngine_SetVideoRotate(id, c.rotation, 0, 0), 0);
    if (c.cropWidth > 0) ASSERT_EQ(CutEngine_SetCropRect(id, c.cropX, c.cropY, c.cropWidth, c.cropHeight), 0);
    if (c.showWidth > 0) ASSERT_EQ(CutEngine_SetShowRect(id, c.showX, c.showY, c.showWidth, c.showHeight), 0);
    {
      Composer composer;
      composer.AsAnExport();
      composer.RunTo(200000);
      std::vector<std::pair<int, int>> delivered;
      const FrameBlocks blocks;
      for (size_t i = 0; i < blocks.size(); ++i) delivered.push_back(blocks.FirstPictureSize(i));
      EXPECT_EQ(delivered, (std::vector<std::pair<int, int>>{{c.width, c.height}}));
    }
    CutEngineDestory();
  }
}

// A preview after an export, whichever way the export ended, decodes as a
// preview does: its slots keep room for an edit to ask for more (a crop made
// as it plays is drawn from a picture of its size), not the export's size.
TEST_F(Composition, APreviewAfterAnExportDecodesAsAPreview) {
  ASSERT_GT(AddMedia("hd1080.mp4", 0, 2000000, 0), 0);
  // The slots of the one decoder of a preview's first frame.
  auto previewSlots = [] {
    Composer preview;
    preview.RunTo(0);
    const FrameBlocks blocks;
    EXPECT_EQ(blocks.size(), 1u);
    return blocks.size() == 1 ? blocks.SlotBytes(0) : int64_t{-1};
  };
  const int64_t fresh = previewSlots();
  ASSERT_GT(fresh, int64_t{W} * H * 4) << "a preview's room";
  {
    Composer exporter;
    exporter.AsAnExport();
    exporter.RunTo(100000);
  }
  EXPECT_EQ(previewSlots(), fresh) << "after an export";
  {
    Composer givenUp;  // its decoders started, then given up before its first frame
    givenUp.AsAnExport();
  }
  EXPECT_EQ(previewSlots(), fresh) << "after an export given up";
}

// The crop views read the item's whole source once a frame beside the
// composed picture; its decoder is asked for one size, the larger, not for
// each in turn (every change sets the decoder's scaler up anew).
TEST_F(Composition, TheCropViewAsksItsDecoderForOneSizeAFrame) {
  const int id = AddMedia("hd1080.mp4", 0, 2000000, 0);
  ASSERT_GT(id, 0);
  ASSERT_EQ(CutEngine_SetCropRect(id, 640, 360, 640, 360), 0);  // a third: the composed picture needs the most
  std::vector<unsigned char> whole(static_cast<size_t>(W) * H * 4);
  Composer preview;
  preview.RunTo(0);
  CVideoItem* item = g_VideoManager->SearchItem(id);
  ASSERT_NE(item, nullptr);
  const FrameBlocks blocks;
  ASSERT_EQ(blocks.size(), 1u);
  std::vector<std::pair<int, int>> asked{blocks.WantedSize(0)};
  auto note = [&] {
    if (blocks.WantedSize(0) != asked.back()) asked.push_back(blocks.WantedSize(0));
  };
  for (int frame = 0; frame < 8; ++frame) {
    preview.ProcessFrame(1);
    note();
    item->GetVideoBuffer(nullptr, whole.data());
    note();
  }
  EXPECT_EQ(asked.size(), 1u) << "sizes asked: " << testing::PrintToString(asked);
}

// A show rectangle with a side of 0 or less (a damaged project, an overlay
// too small to keep a pixel) draws the item as the full frame, as no show
// rectangle does: its picture, not one colour.
TEST_F(Composition, AShowRectangleWithoutAreaShowsTheFullFrame) {
  const int id = AddMedia("quad169.mp4", 0, 1000000, 0);
  ASSERT_GT(id, 0);
  auto composed = [] {
    Composer exporter;
    exporter.AsAnExport();
    exporter.RunTo(200000);
    return std::vector<unsigned char>(exporter.Frame(), exporter.Frame() + static_cast<size_t>(W) * H * 4);
  };
  const std::vector<unsigned char> full = composed();
  const std::string quadrants = testsupport::QuadrantColours(full.data(), W * 4, 0, 0, W, H);
  ASSERT_EQ(quadrants.size(), 4u);
  ASSERT_NE(quadrants[0], quadrants[3]) << quadrants;
  const int rects[][4] = {{10, 10, 0, 129}, {10, 10, 203, 0}, {10, 10, -5, 100}, {10, 10, 100, -1}, {0, 0, -1, -1}};
  for (const auto& r : rects) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(r, r + 4)));
    ASSERT_EQ(CutEngine_SetShowRect(id, r[0], r[1], r[2], r[3]), 0);
    EXPECT_EQ(testsupport::QuadrantColours(composed().data(), W * 4, 0, 0, W, H), quadrants);
  }
}

// An item's own picture in steps: begun on this thread, decoded on another
// while the composition goes on, composed here with the item's settings; an
// item deleted meanwhile ends with no picture, and an unknown one begins none.
TEST_F(Composition, AnItemsOwnPictureIsDecodedOnAnotherThread) {
  const int id = AddMedia("quad169.mp4", 0, 1000000, 0);
  ASSERT_GT(id, 0);
  Composer composer;
  composer.RunTo(0);
  void* pixels = nullptr;
  int w = 0, h = 0;
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted meanwhile" : "kept");
    void* request = CutEngine_BeginItemPicture(id);
    ASSERT_NE(request, nullptr);
    int decoded = -2;
    std::thread decoding([&] { decoded = CutEngine_DecodeItemPicture(request); });
    for (int frame = 1; frame <= 3; ++frame) composer.RunToFrame(frame);
    if (deleted) EXPECT_EQ(CutEngine_DelVideo(id), 0);
    decoding.join();
    EXPECT_EQ(decoded, 0);
    if (deleted) {
      EXPECT_EQ(CutEngine_EndItemPicture(request, &pixels, &w, &h), -1);
      continue;
    }
    ASSERT_EQ(CutEngine_EndItemPicture(request, &pixels, &w, &h), 0);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(320, 180));
    EXPECT_EQ(testsupport::QuadrantColours(static_cast<const unsigned char*>(pixels), w * 4, 0, 0, w, h), "RGBW");
  }
  EXPECT_EQ(CutEngine_BeginItemPicture(id), nullptr);
}

// The crop editor's view is given the item's whole source as the preview shows
// the file (a clip its file turns stands upright, pixels are made square),
// over the whole frame: the crop is kept in frame units scaled from the
// source on each axis, and the view shows the frame in the source's shape.
// So a square of the source, measured in the frame and scaled back to the
// source, is square. The item's own quarter turn is left out there: the crop
// is chosen on the source, before that turn.
TEST_F(Composition, TheCropViewHoldsTheWholeSourceAsThePreviewShowsIt) {
  // The crop views' picture of item `id`, half a second in.
  auto cropViewOf = [](int id) {
    std::vector<unsigned char> picture(static_cast<size_t>(W) * H * 4);
    Composer composer;
    composer.RunTo(500000);
    CVideoItem* item = g_VideoManager->SearchItem(id);
    EXPECT_NE(item, nullptr);
    if (item != nullptr) item->GetVideoBuffer(nullptr, picture.data());
    return picture;
  };
  const int id = AddMedia("rot90.mp4", 0, 2000000, 0);
  ASSERT_GT(id, 0);
  ASSERT_EQ(CutEngine_SetVideoRotate(id, 90, 0, 0), 0);
  EXPECT_EQ(testsupport::QuadrantColours(cropViewOf(id).data(), W * 4, 0, 0, W, H), "GWRB");
  CutEngineDestory();
  for (const char* fixture : {"square169.mp4", "square43.mp4", "square-rot90.mp4", "square-sar43.mp4",
                              "square-sar43-rot90.mp4"}) {
    SCOPED_TRACE(fixture);
    const DECODER_INFO shown = Probe(fixture);  // 640 x 360, 480 x 360 or 360 x 640
    const std::vector<unsigned char> picture = cropViewOf(AddMedia(fixture, 0, 2000000, 0));
    const testsupport::RunSize run = testsupport::LightRunsThrough(picture.data(), W, H, W * 4, W / 2, H / 2);
    ASSERT_GT(run.height, 0);
    // Scaled back to the source's pixels.
    const double width = double(run.width) * shown.m_Width / W, height = double(run.height) * shown.m_Height / H;
    EXPECT_NEAR(width / height, 1.0, 0.05) << run.width << " x " << run.height << " frame pixels";
    CutEngineDestory();
  }
}

// A half-transparent part of an overlay picture lets the main picture show
// through by its alpha; its opaque parts cover it, its transparent ones leave
// it. The overlay: a box at 60 % opacity around an opaque white one, over
// the blue clip (40, 40, 200), stored as RGBA, as palette colours with a
// transparency chunk and as grey with alpha, each read both ways a picture
// is read: loaded as a still picture, or decoded by "ffdec" as a
// one-picture clip.
TEST_F(Composition, HalfTransparentOverlayBlendsByItsAlpha) {
  using testsupport::OverBy60Percent;
  for (const testsupport::OverlayPicture& picture : testsupport::kOverlayPictures) {
    for (int kind : {1, 0}) {
      SCOPED_TRACE(std::string(picture.fixture) + (kind == 1 ? " loaded" : " decoded"));
      ASSERT_GT(AddMedia("blue.mp4", 0, 2000000, 0), 0);
      const int overlay =
          kind == 1 ? AddPicture(picture.fixture, 0, 2000000, 1) : AddMedia(picture.fixture, 0, 2000000, 1);
      ASSERT_GT(overlay, 0);
      ASSERT_EQ(CutEngine_SetShowRect(overlay, 0, 0, W, H), 0);
      {
        Composer c;
        c.RunTo(500000);
        // The 4:3 clip fills x 31 to 374. The 320 x 180 overlay fills rows 15
        // to 242: its box lies over x 101-304, y 72-186, the white one over
        // x 177-228, y 110-148.
        ExpectColour(c.At(120, 90), OverBy60Percent(picture.r, 40), OverBy60Percent(picture.g, 40),
                     OverBy60Percent(picture.b, 200), 8, "the box at 60 % over blue");
        ExpectColour(c.At(203, 129), 255, 255, 255, 4, "opaque white");
        ExpectColour(c.At(60, 129), 40, 40, 200, 8, "the clip beside the box");
      }
      CutEngineDestory();
    }
  }
}

TEST_F(Composition, SoundOfTheThreeTracksMixesWithSaturationAndMutes) {
  int ids[3];
  for (int line = 0; line < 3; ++line) {
    ids[line] = AddMedia("loud.wav", 0, 8000000, line);
    ASSERT_GT(ids[line], 0);
  }
  Composer c;
  c.RunTo(500000);
  const int single = 28672;  // the tone's own peak: 0.875 of full scale
  EXPECT_GE(Peak(c.Sound()), 32767);  // three loud tracks at 80 % saturate
  ASSERT_EQ(CutEngine_SetTimelineMute(1, 0), 0);
  ASSERT_EQ(CutEngine_SetTimelineMute(1, 1), 0);
  c.RunTo(800000);
  EXPECT_NEAR(Peak(c.Sound()), single * 0.8, 400);  // the audio track alone, at 80 %
  ASSERT_EQ(CutEngine_SetAudio(ids[2], 100, 0, 0, 0), 0);
  c.RunTo(1100000);
  EXPECT_NEAR(Peak(c.Sound()), single, 400);
  ASSERT_EQ(CutEngine_SetTimelineMute(1, 2), 0);
  c.RunTo(1400000);
  EXPECT_EQ(Peak(c.Sound()), 0);
  ASSERT_EQ(CutEngine_SetTimelineMute(0, 1), 0);  // the overlay track alone
  c.RunTo(1700000);
  EXPECT_NEAR(Peak(c.Sound()), single * 0.8, 400);
}

// How often the log holds `text` (read through our own descriptor: another
// process may have made the fixed log path anew meanwhile).
size_t LogCount(const std::string& text) {
  const std::string log = testsupport::ReadFile("/proc/self/fd/" + std::to_string(GetLogFileHandle()));
  size_t count = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

// A track composes its first two items on screen. A damaged or crafted file
// may put any number at one time: here `crowd` more clips beside those two at
// 0 s on each of the main, overlay and sound tracks, and `crowd` more
// starting together at 1 s on the overlay track.
void AddCrowdedTracks(int crowd) {
  ASSERT_GT(AddMedia("red.mp4", 0, 2000000, 0), 0);
  ASSERT_GT(AddMedia("blue.mp4", 0, 2000000, 0), 0);
  const int overlay = AddMedia("blue.mp4", 0, 2000000, 1);
  ASSERT_GT(overlay, 0);
  ASSERT_EQ(CutEngine_SetShowRect(overlay, 0, 0, W / 2, H / 2), 0);
  ASSERT_GT(AddMedia("red.mp4", 0, 2000000, 1), 0);
  ASSERT_GT(AddMedia("tone.m4a", 0, 2000000, 2), 0);
  ASSERT_GT(AddMedia("loud.wav", 0, 2000000, 2), 0);
  for (int n = 0; n < crowd; ++n) {
    ASSERT_GT(AddMedia("clip.mp4", 0, 2000000, 0), 0);
    ASSERT_GT(AddMedia("clip.mp4", 0, 2000000, 1), 0);
    ASSERT_GT(AddMedia("clip.mp4", 1000000, 2000000, 1), 0);
    ASSERT_GT(AddMedia("tone.wav", 0, 2000000, 2), 0);
  }
}

// Whatever a file puts at one time, a composition keeps to the decoders its
// tracks read: two on screen and two started ahead a track, each with its
// three shared blocks, when the export starts, at every frame and at a seek.
// The first two items of each track are shown and heard as when they are
// alone; the rest are left out, which the engine's log says once.
TEST_F(Composition, ItemsBeyondTheTwoATrackComposesStartNoDecoder) {
  constexpr int kCrowd = 16, kFrames = 16;
  constexpr size_t kDecoders = 3 * (2 + 2);  // three tracks, each two on screen and two started ahead
  const std::string said = "left out of the pictures and the sound";
  const size_t bytes = static_cast<size_t>(W) * H * 4;
  std::vector<std::vector<unsigned char>> alone, alongside;
  std::vector<std::vector<int16_t>> aloneSound, alongsideSound;
  for (int crowd : {0, kCrowd}) {
    SCOPED_TRACE(crowd);
    AddCrowdedTracks(crowd);
    auto& frames = crowd == 0 ? alone : alongside;
    auto& sound = crowd == 0 ? aloneSound : alongsideSound;
    const size_t saidBefore = LogCount(said);
    {
      Composer c;
      c.AsAnExport();
      EXPECT_LE(testsupport::ChildrenNamed("ffdec").size(), kDecoders) << "started ahead of the first frame";
      for (int frame = 0; frame < kFrames; ++frame) {
        c.RunToFrame(frame);
        frames.emplace_back(c.Frame(), c.Frame() + bytes);
        sound.push_back(c.Sound());
        EXPECT_LE(testsupport::ChildrenNamed("ffdec").size(), kDecoders) << "frame " << frame;
        EXPECT_LE(testsupport::OwnSharedBlocks().size(), 3 * kDecoders) << "frame " << frame;
      }
      for (CVideolist* track : {c.mainTrack.get(), c.overlayTrack.get(), c.audioTrack.get()}) track->Seek(500000);
      EXPECT_LE(testsupport::ChildrenNamed("ffdec").size(), kDecoders) << "after a seek";
    }
    EXPECT_EQ(LogCount(said) - saidBefore, crowd == 0 ? 0u : 1u);
    CutEngineDestory();
  }
  const unsigned char* shown = &alone[5][(static_cast<size_t>(129) * W + 300) * 4];
  ExpectColour(Pixel{shown[0], shown[1], shown[2], shown[3]}, 200, 40, 40, 12, "the first main clip");
  shown = &alone[5][(static_cast<size_t>(60) * W + 100) * 4];
  ExpectColour(Pixel{shown[0], shown[1], shown[2], shown[3]}, 40, 40, 200, 12, "the first overlay clip");
  EXPECT_GT(Peak(aloneSound[5]), 1000);
  for (int frame = 0; frame < kFrames; ++frame) {
    EXPECT_EQ(std::memcmp(alongside[frame].data(), alone[frame].data(), bytes), 0) << "frame " << frame;
    EXPECT_EQ(alongsideSound[frame], aloneSound[frame]) << "frame " << frame;
  }
}

// A track composes the items on screen, whatever lies between them in its
// list: a short item that has ended (B) changes nothing of what a long item
// (A) and a later one beside it (C) sound like, and C is heard.
TEST_F(Composition, AnItemThatHasEndedDoesNotLeaveOutTheItemsOnScreen) {
  struct Layout {
    bool withB, withC;
  };
  std::vector<std::vector<int16_t>> sound;
  for (const Layout& layout : {Layout{true, true}, Layout{false, true}, Layout{false, false}}) {
    ASSERT_GT(AddMedia("loud.wav", 0, 6000000, 2), 0);
    if (layout.withB) ASSERT_GT(AddMedia("tone.wav", 500000, 1500000, 2), 0);
    if (layout.withC) ASSERT_GT(AddMedia("tone.wav", 2000000, 4000000, 2), 0);
    {
      Composer c;
      c.AsAnExport();
      c.RunTo(3000000);
      sound.push_back(c.Sound());
    }
    CutEngineDestory();
  }
  EXPECT_EQ(sound[0], sound[1]) << "the ended item left out the one on screen";
  EXPECT_NE(sound[1], sound[2]) << "the later item is not heard";
}

// The items of `track` that hold a decoder now.
int ItemsDecoding(CVideolist& track) {
  int decoding = 0;
  for (int index = 0, count = track.count(); index < count; ++index) {
    const CVideoItem* item = track.SearchItem(track.IdAt(index));
    decoding += item != nullptr && item->HasDecoder();
  }
  return decoding;
}

// Items laid out staggered, each beside many others: 60 a track, 2 s long,
// one starting every 0.1 s, composed as the player (1 s look-ahead) and as an
// export (3 s) compose. At every frame each track keeps to its four decoders,
// and the decoders started over 5 s are at most those of the items composed
// by then or within the look-ahead: none started to be stopped, none twice.
TEST_F(Composition, StaggeredItemsKeepTheBudgetStartingEachDecoderOnce) {
  constexpr int kItems = 60, kFrames = 50;
  constexpr int64_t kStep = 100000, kLength = 2000000;
  for (int64_t ahead : {int64_t{1000000}, int64_t{3000000}}) {
    SCOPED_TRACE(ahead);
    for (int n = 0; n < kItems; ++n) {
      ASSERT_GT(AddMedia("clip.mp4", n * kStep, n * kStep + kLength, 0), 0);
      ASSERT_GT(AddMedia("clip.mp4", n * kStep, n * kStep + kLength, 1), 0);
      ASSERT_GT(AddMedia("tone.wav", n * kStep, n * kStep + kLength, 2), 0);
    }
    const int64_t startsBefore = DecFactory::StartedCount();
    {
      Composer c;
      c.SetStartAhead(ahead);
      c.AsAnExport();
      for (int frame = 0; frame < kFrames; ++frame) {
        c.RunToFrame(frame);
        for (CVideolist* track : {c.mainTrack.get(), c.overlayTrack.get(), c.audioTrack.get()})
          EXPECT_LE(ItemsDecoding(*track), CVideolist::kMaxDecoders) << "frame " << frame;
      }
    }
    // Item n is composed from its start (n < 2) or from the end of the item
    // two before it.
    const int64_t until = (kFrames - 1) * 100000 + ahead;
    int composed = 0;
    for (int n = 0; n < kItems; ++n) composed += (n < 2 ? n * kStep : (n - 2) * kStep + kLength) <= until;
    const int64_t starts = DecFactory::StartedCount() - startsBefore;
    std::printf("look-ahead %.0f s: %lld decoders started for %d items composed a track\n", ahead / 1e6,
                static_cast<long long>(starts), composed);
    EXPECT_LE(starts, 3 * composed);
    CutEngineDestory();
  }
}

TEST_F(Composition, NothingIsLeftAfterDestroy) {
  ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
  ASSERT_GT(AddMedia("loud.wav", 0, 4000000, 2), 0);
  {
    Composer c;
    c.RunTo(300000);
    EXPECT_EQ(testsupport::ChildrenNamed("ffdec").size(), 2u);
  }
  CutEngineDestory();
  EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [] { return testsupport::ChildrenNamed("ffdec").empty(); }));
  // A project destroyed while a composition holds it lives until that ends.
  ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
  auto c = std::make_unique<Composer>();
  c->RunTo(200000);
  CutEngineDestory();
  c->RunTo(400000);
  ExpectColour(c->At(203, 129), 200, 40, 40, 12, "still composing");
  c.reset();
  EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [] { return testsupport::ChildrenNamed("ffdec").empty(); }));
}

}  // namespace
