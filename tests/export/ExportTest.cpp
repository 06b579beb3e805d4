// Exporting real timelines through "ffenc": the written file, split parts,
// cancelling, an encoder that cannot start, and the rules of the export's
// records and sound chunks.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineExport.h"
#include "EngineGlobals.h"
#include "ExportOptions.h"
#include "MediaProbe.h"
#include "OverlayPictures.h"
#include "PlanarFramesGuard.h"
#include "ShareLayout.h"
#include "TestSupport.h"
#include "SpareEncoder.h"
#include "TimeLineConverter.h"
#include "XDebug.h"
#include "cutengine/ConvertOpts.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Fixture;
using testsupport::TempDir;

// A bound that only tells a hang from a slow machine.
constexpr int kHangSeconds = 30;

std::atomic<int> g_endCount{0};
std::atomic<int> g_endArgument{-1};

void OnMessage(int code, int argument) {
  if (code != CUTENGINE_MSG_CONVERT_END) return;
  g_endArgument.store(argument);
  g_endCount.fetch_add(1);
}

int AddMedia(const std::string& name, int64_t start, int64_t end, int line, int kind = 0) {
  DECODER_INFO info{};
  if (kind != 1) {
    EXPECT_EQ(CutEngine_GetMediaInfo(Fixture(name).c_str(), "", &info), 0) << name;
  }
  return CutEngine_AddVideo(Fixture(name).c_str(), &info, 0, start, end, line, kind);
}

// Clip A 0-4 s, clip B 3-7 s with a crossfade from 3 to 4 s, a picture in the
// bottom-right quarter from 1 to 5 s, a caption from 0 to 2 s and a sound
// file under all of it.
void BuildSevenSecondTimeline() {
  ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
  ASSERT_GT(AddMedia("blue.mp4", 3000000, 7000000, 0), 0);
  ASSERT_GT(CutEngine_AddTranition(90030, 3000000, 4000000), 0);
  int picture = AddMedia("overlay.png", 1000000, 5000000, 1, 1);
  ASSERT_GT(picture, 0);
  ASSERT_EQ(CutEngine_SetShowRect(picture, 203, 129, 203, 129), 0);
  int caption = CutEngine_AddSubTitleItem(99000, 0, 2000000);
  ASSERT_GT(caption, 0);
  ASSERT_EQ(CutEngine_setSubtitleEffectText(caption, "EXPORT"), 0);
  ASSERT_GT(AddMedia("loud.wav", 0, 7000000, 2), 0);
}

using testsupport::Mp4Options;

// The one spare encoder waiting, once it is there; -1 when none came.
pid_t WaitingSpareEncoder() {
  pid_t spare = -1;
  testsupport::WaitUntil(kHangSeconds * 1000, [&] {
    const auto spares = testsupport::ChildrenNamed("ffenc_spare");
    if (spares.size() == 1) spare = spares.front();
    return spares.size() == 1;
  });
  return spare;
}

// Starts the export and registers the callback, as the editor does.
int Start(ConvertOpts& options) {
  g_endCount.store(0);
  g_endArgument.store(-1);
  int result = CutEngineConvert(&options, nullptr);
  if (result == 0) CutEngineSetMsgCallback(OnMessage);
  return result;
}

// Waits for the end message. One sent before the callback was registered is
// kept for it. The end time reached with the encoder gone is not the end: the
// message, with its result, follows the encoder's exit.
bool WaitForEnd(int timeoutMs) {
  return testsupport::WaitUntil(timeoutMs, [] { return g_endCount.load() > 0; });
}

int VideoFrames(const std::vector<ProbedStream>& streams) {
  auto video = StreamsOfType(streams, "video");
  return video.size() == 1 ? std::stoi(video[0].at("nb_read_frames")) : -1;
}

struct Pixel {
  int b, g, r;
};

// The picture at `seconds`, decoded to BGRA.
std::vector<uint8_t> FrameAt(const std::string& path, const char* seconds) {
  testsupport::CommandResult r = testsupport::Run({"ffmpeg", "-nostdin", "-v", "error", "-ss", seconds, "-i", path,
                                                   "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", "pipe:1"});
  return std::vector<uint8_t>(r.output.begin(), r.output.end());
}

Pixel At(const std::vector<uint8_t>& frame, int width, int x, int y) {
  const uint8_t* p = frame.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2]};
}

// Every picture of the file, decoded to BGRA at width × height.
std::vector<std::vector<uint8_t>> AllFrames(const std::string& path, int width, int height) {
  testsupport::CommandResult r =
      testsupport::Run({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgra", "pipe:1"});
  const size_t frameBytes = static_cast<size_t>(width) * height * 4;
  std::vector<std::vector<uint8_t>> frames;
  for (size_t at = 0; at + frameBytes <= r.output.size(); at += frameBytes)
    frames.emplace_back(r.output.begin() + at, r.output.begin() + at + frameBytes);
  return frames;
}

// The number a frame of "numbered.mp4" carries in its colour.
int FrameNumber(const Pixel& p) {
  return static_cast<int>(std::lround((p.r - 8) / 16.0) + 16 * std::lround((p.g - 16) / 32.0));
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The export's reason for its end (CutEngineConvertGetEndReason).
std::string EndReason() { return testsupport::ExportEndReason(); }

class Export : public ::testing::Test {
 protected:
  void TearDown() override {
    CutEngineDestory();
    EXPECT_TRUE(testsupport::ChildrenNamed("ffenc").empty());
    EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  }
  TempDir dir_;
};

TEST_F(Export, SevenSecondTimelineBecomesAnMp4WithEveryFrameAndTheComposition) {
  BuildSevenSecondTimeline();
  const std::string out = dir_.File("film.mp4");
  ConvertOpts options = Mp4Options(out, 640, 360);
  ASSERT_EQ(Start(options), 0);
  EXPECT_EQ(options.settings.channels, 2);
  EXPECT_EQ(CutEngineConvertGetDuration(), 7000000);
  ASSERT_TRUE(WaitForEnd(90000));
  if (g_endCount.load() > 0) {
    EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FINISHED);
  }

  auto streams = ProbeStreams(out);
  auto video = StreamsOfType(streams, "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0]["nb_read_frames"], "175");
  EXPECT_EQ(video[0]["width"], "640");
  EXPECT_EQ(video[0]["height"], "360");
  auto audio = StreamsOfType(streams, "audio");
  ASSERT_EQ(audio.size(), 1u);
  EXPECT_EQ(audio[0]["channels"], "2");

  // 2.5 s: the picture (green) fills the bottom-right quarter only.
  std::vector<uint8_t> frame = FrameAt(out, "2.5");
  ASSERT_EQ(frame.size(), 640u * 360 * 4);
  for (auto [x, y] : {std::pair{400, 220}, {600, 340}, {480, 270}}) {
    Pixel p = At(frame, 640, x, y);
    EXPECT_GT(p.g, 200) << x << "," << y;
    EXPECT_LT(p.r, 60) << x << "," << y;
    EXPECT_LT(p.b, 60) << x << "," << y;
  }
  Pixel a = At(frame, 640, 200, 200);  // clip A alone outside the quarter
  EXPECT_GT(a.r, 150);
  EXPECT_LT(a.b, 80);

  // 3.5 s: halfway through the crossfade, A and B mixed outside the quarter.
  frame = FrameAt(out, "3.5");
  ASSERT_EQ(frame.size(), 640u * 360 * 4);
  for (auto [x, y] : {std::pair{160, 90}, {300, 250}, {500, 100}}) {
    Pixel p = At(frame, 640, x, y);
    EXPECT_GT(p.r, 70) << x << "," << y;
    EXPECT_LT(p.r, 170) << x << "," << y;
    EXPECT_GT(p.b, 70) << x << "," << y;
    EXPECT_LT(p.b, 170) << x << "," << y;
  }
  EXPECT_GT(At(frame, 640, 480, 270).g, 200);  // the picture still shows
}

// Clip A 0-4 s, clip B 3-7 s, a crossfade from 3 to 4 s: frames 75 to 99 mix
// the two a little more each, and frame 100, where A has ended, is B.
TEST_F(Export, CrossfadeEndsOnTheIncomingClip) {
  ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
  ASSERT_GT(AddMedia("blue.mp4", 3000000, 7000000, 0), 0);
  ASSERT_GT(CutEngine_AddTranition(90030, 3000000, 4000000), 0);
  const std::string out = dir_.File("fade.mp4");
  ConvertOpts options = Mp4Options(out, 320, 240);
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(WaitForEnd(90000));
  const auto frames = AllFrames(out, 320, 240);
  ASSERT_EQ(frames.size(), 175u);
  const Pixel red = At(frames[50], 320, 100, 100), blue = At(frames[125], 320, 100, 100);
  ASSERT_GT(red.r, 150);
  ASSERT_GT(blue.b, 150);
  int previousRed = 256;
  for (int k = 75; k < 100; ++k) {
    const Pixel p = At(frames[k], 320, 100, 100);
    const int alpha = (k - 75) * 40000 * 255 / 1000000;
    EXPECT_NEAR(p.r, red.r + (blue.r - red.r) * alpha / 255, 8) << k;
    EXPECT_NEAR(p.b, red.b + (blue.b - red.b) * alpha / 255, 8) << k;
    EXPECT_LE(p.r, previousRed + 2) << k;
    previousRed = p.r;
  }
  const Pixel end = At(frames[100], 320, 100, 100);
  EXPECT_NEAR(end.r, blue.r, 6);
  EXPECT_NEAR(end.g, blue.g, 6);
  EXPECT_NEAR(end.b, blue.b, 6);
}

// Two clips back to back from the same file: every output frame shows the
// source frame of its time, the first frame of each clip included.
TEST_F(Export, EveryClipStartsOnItsFirstPicture) {
  ASSERT_GT(AddMedia("numbered.mp4", 0, 2000000, 0), 0);
  ASSERT_GT(AddMedia("numbered.mp4", 2000000, 4000000, 0), 0);
  const std::string out = dir_.File("numbers.mp4");
  ConvertOpts options = Mp4Options(out, 320, 240);
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(WaitForEnd(90000));
  const auto frames = AllFrames(out, 320, 240);
  ASSERT_EQ(frames.size(), 100u);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(FrameNumber(At(frames[k], 320, 160, 120)), k % 50) << "frame " << k;
}

// A file may put any number of clips at one time on a track. An export of 24
// clips at 0 s on each of the main, overlay and sound tracks keeps to the
// decoders it reads, two on screen and two started ahead a track, and writes
// the first clip of the main track with the first overlay clip over it.
TEST_F(Export, ClipsBeyondTheTwoATrackComposesStartNoDecoder) {
  constexpr int kCrowd = 24;
  constexpr size_t kDecoders = 3 * (2 + 2);
  ASSERT_GT(AddMedia("red.mp4", 0, 2000000, 0), 0);
  for (int n = 0; n < kCrowd; ++n) {
    ASSERT_GT(AddMedia("blue.mp4", 0, 2000000, 0), 0);
    const int overlay = AddMedia(n == 0 ? "blue.mp4" : "red.mp4", 0, 2000000, 1);
    ASSERT_GT(overlay, 0);
    ASSERT_EQ(CutEngine_SetShowRect(overlay, 0, 0, 203, 129), 0);
    ASSERT_GT(AddMedia("tone.wav", 0, 2000000, 2), 0);
  }
  const std::string out = dir_.File("crowd.mp4");
  ConvertOpts options = Mp4Options(out, 320, 240);
  ASSERT_EQ(Start(options), 0);
  size_t decoders = 0;
  ASSERT_TRUE(testsupport::WaitUntil(90000, [&] {
    decoders = std::max(decoders, testsupport::ChildrenNamed("ffdec").size());
    return g_endCount.load() > 0;
  }));
  EXPECT_EQ(g_endArgument.load(), 0) << EndReason();
  EXPECT_LE(decoders, kDecoders);
  const std::vector<uint8_t> frame = FrameAt(out, "1");
  ASSERT_EQ(frame.size(), 320u * 240 * 4);
  const Pixel main = At(frame, 320, 240, 180), overlay = At(frame, 320, 60, 40);
  EXPECT_GT(main.r, 150);
  EXPECT_LT(main.b, 90);
  EXPECT_GT(overlay.b, 150);
  EXPECT_LT(overlay.r, 90);
}

// A half-transparent part of an overlay picture is written blended by its
// alpha over the main picture, as the preview shows it: a box at 60 %
// opacity around an opaque white one, over the blue clip (40, 40, 200),
// from a PNG file stored as RGBA, as palette colours with a transparency
// chunk (as ImageMagick writes it) and as grey with alpha.
TEST_F(Export, HalfTransparentOverlayIsWrittenBlended) {
  using testsupport::OverBy60Percent;
  for (const testsupport::OverlayPicture& picture : testsupport::kOverlayPictures) {
    SCOPED_TRACE(picture.fixture);
    ASSERT_GT(AddMedia("blue.mp4", 0, 2000000, 0), 0);
    const int overlay = AddMedia(picture.fixture, 0, 2000000, 1, 1);
    ASSERT_GT(overlay, 0);
    ASSERT_EQ(CutEngine_SetShowRect(overlay, 0, 0, 406, 258), 0);
    const std::string out = dir_.File(std::string("overlay-") + picture.fixture + ".mp4");
    ConvertOpts options = Mp4Options(out, 640, 360);
    ASSERT_EQ(Start(options), 0);
    ASSERT_TRUE(WaitForEnd(90000));
    const std::vector<uint8_t> frame = FrameAt(out, "1.0");
    ASSERT_EQ(frame.size(), 640u * 360 * 4);
    // The overlay fills the 640 x 360 frame: its box lies over x 160-480,
    // y 90-270, the white one over x 280-360, y 150-210; the 4:3 clip over x 80-560.
    const Pixel box = At(frame, 640, 200, 120);
    EXPECT_NEAR(box.r, OverBy60Percent(picture.r, 40), 20);
    EXPECT_NEAR(box.g, OverBy60Percent(picture.g, 40), 20);
    EXPECT_NEAR(box.b, OverBy60Percent(picture.b, 200), 20);
    const Pixel white = At(frame, 640, 320, 180);
    EXPECT_GT(std::min({white.r, white.g, white.b}), 230);
    const Pixel beside = At(frame, 640, 120, 180);
    EXPECT_NEAR(beside.b, 200, 20);
    EXPECT_NEAR(beside.r, 40, 20);
    CutEngineDestory();
  }
}

// What the log says when an export's encoder, told that its part is not
// whole (cancelled or failed), removed the file it began.
std::string RemovedByItsEncoder(const std::string& out) {
  return "ffenc: stopped by the engine; removed the unfinished output " + out;
}

// An export whose clip cannot be decoded ends as failed, naming the file in
// the log, and leaves no helper and no block behind.
// Its end names the cause, and the file it began is removed.
class ExportOfAClipThatCannotBeDecoded : public Export {
 protected:
  void ExpectFailedNaming(const std::string& path, const std::string& cause) {
    ASSERT_TRUE(testsupport::WaitUntil(40000, [] { return g_endCount.load() > 0; }));
    EXPECT_EQ(g_endArgument.load() & CUTENGINE_CONVERT_FAILED, CUTENGINE_CONVERT_FAILED) << g_endArgument.load();
    EXPECT_LT(CutEngineConvertGetCurrent(), CutEngineConvertGetDuration());
    const std::string log = testsupport::ReadFile("/proc/self/fd/" + std::to_string(GetLogFileHandle()));
    EXPECT_NE(log.find(path), std::string::npos) << log;
    EXPECT_EQ(EndReason(), cause);
    EXPECT_FALSE(Exists(out_));
    EXPECT_NE(log.find(RemovedByItsEncoder(out_)), std::string::npos) << log;
    CutEngineDestory();
    EXPECT_TRUE(testsupport::ChildrenNamed("ffdec").empty());
    EXPECT_TRUE(testsupport::ChildrenNamed("ffenc").empty());
    EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  }
  const std::string out_ = dir_.File("out.mp4");
};

TEST_F(ExportOfAClipThatCannotBeDecoded, SourceDeletedAfterItWasAdded) {
  const std::string clip = dir_.File("gone.mp4");
  ASSERT_TRUE(std::filesystem::copy_file(Fixture("red.mp4"), clip));
  DECODER_INFO info{};
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);
  ASSERT_GT(CutEngine_AddVideo(clip.c_str(), &info, 0, 0, 4000000, 0, 0), 0);
  ASSERT_EQ(::unlink(clip.c_str()), 0);
  ConvertOpts options = Mp4Options(out_, 64, 48);
  ASSERT_EQ(Start(options), 0);
  ExpectFailedNaming(clip, clip + " is missing: No such file or directory");
}

// Shared memory that runs out: the encoder's small blocks fit under the
// limit, the decoder's frame ring for the 320 x 240 clip does not. (The
// composed path's ring: on the planar path the decoder delivers 64 x 48.)
TEST_F(ExportOfAClipThatCannotBeDecoded, NoRoomForTheDecodersBlocks) {
  const int id = AddMedia("red.mp4", 0, 4000000, 0);
  ASSERT_GT(id, 0);
  // A tenth of the 320 x 240 source fills the 64 x 48 frame: its decoder
  // delivers the whole source, and its ring does not fit under the limit
  // that the export's own blocks fit under.
  ASSERT_EQ(CutEngine_SetCropRect(id, 0, 0, 32, 24), 0);
  ConvertOpts options = Mp4Options(out_, 64, 48);
  {
    PlanarFramesGuard composed(false);
    testsupport::FileSizeLimit full(2 << 20);
    ASSERT_EQ(Start(options), 0);
    ASSERT_TRUE(testsupport::WaitUntil(40000, [] { return g_endCount.load() > 0; }));
  }
  ExpectFailedNaming(Fixture("red.mp4"), "No shared memory for the decoder of " + Fixture("red.mp4") + ": File too large");
}

// A decoder that stops delivering is given up after the stall limit for
// good, not again at every read. Stopped by a signal, it is stuck: the limit
// for a decoder neither delivering nor working (30 s) applies.
TEST_F(ExportOfAClipThatCannotBeDecoded, DecoderStopped) {
  // Two minutes of the clip, and every decoder stopped as soon as it is
  // seen: a 64 x 48 export of one 4 s clip can end before a decoder is
  // caught, and the next clip's decoder could take over.
  for (int i = 0; i < 30; ++i) ASSERT_GT(AddMedia("red.mp4", i * 4000000LL, (i + 1) * 4000000LL, 0), 0);
  ConvertOpts options = Mp4Options(out_, 64, 48);
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(testsupport::WaitUntil(120000, [] {
    for (pid_t pid : testsupport::ChildrenNamed("ffdec")) ::kill(pid, SIGSTOP);
    return g_endCount.load() > 0;
  }));
  ExpectFailedNaming(Fixture("red.mp4"), "The decoder of " + Fixture("red.mp4") + " stopped delivering");
}

TEST_F(ExportOfAClipThatCannotBeDecoded, DecoderKilled) {
  ASSERT_GT(AddMedia("quad.png", 0, 60000000, 0, 1), 0);
  ASSERT_GT(AddMedia("loud.wav", 0, 8000000, 2), 0);
  ConvertOpts options = Mp4Options(out_, 64, 48);
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(testsupport::WaitUntil(20000, [] { return CutEngineConvertGetCurrent() > 0; }));
  for (pid_t pid : testsupport::ChildrenNamed("ffdec")) ::kill(pid, SIGKILL);
  ExpectFailedNaming(Fixture("loud.wav"), "The decoder of " + Fixture("loud.wav") + " was killed (signal 9)");
}

TEST_F(Export, SplitEveryTwoSecondsWritesFourNumberedParts) {
  BuildSevenSecondTimeline();
  // A dot in a folder's name is not the file's extension.
  const std::string folder = dir_.File("takes.d");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ConvertOpts options = Mp4Options(folder + "/film.mp4", 160, 96);
  options.splitLength = 2000000;
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(WaitForEnd(90000));
  if (g_endCount.load() > 0) {
    EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FINISHED);
  }

  const int expected[] = {50, 50, 50, 25};
  for (int i = 0; i < 4; ++i) {
    std::string part = folder + "/film_" + std::to_string(i) + ".mp4";
    auto streams = ProbeStreams(part);
    EXPECT_EQ(VideoFrames(streams), expected[i]) << part;
    EXPECT_EQ(StreamsOfType(streams, "audio").size(), 1u) << part;
  }
  EXPECT_FALSE(Exists(folder + "/film_4.mp4"));
  EXPECT_FALSE(Exists(folder + "/film.mp4"));
  EXPECT_FALSE(Exists(dir_.File("takes_0.d/film.mp4")));
}

TEST_F(Export, ATakenPartNameRefusesTheExportAndKeepsTheFile) {
  BuildSevenSecondTimeline();
  const std::string taken = dir_.File("film_3.mp4");
  { std::ofstream(taken) << "keep me"; }
  ConvertOpts options = Mp4Options(dir_.File("film.mp4"), 160, 96);
  options.splitLength = 2000000;
  EXPECT_EQ(Start(options), -1);
  EXPECT_EQ(EndReason(), taken + " already exists (a file or a link, perhaps another export's or conversion's): "
                                 "nothing is written over it");
  EXPECT_EQ(testsupport::ReadFile(taken), "keep me");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Exists(dir_.File("film_" + std::to_string(i) + ".mp4"))) << i;
  EXPECT_TRUE(testsupport::ChildrenNamed("ffenc").empty());

  // Without splitting nothing but the one file is needed.
  options = Mp4Options(dir_.File("whole.mp4"), 160, 96);
  options.splitLength = 999999;
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(WaitForEnd(90000));
  EXPECT_EQ(VideoFrames(ProbeStreams(dir_.File("whole.mp4"))), 175);
}

TEST_F(Export, AbortInTheMiddleSaysCancelledAndLeavesNoFile) {
  ASSERT_GT(AddMedia("quad.png", 0, 60000000, 0, 1), 0);
  ASSERT_GT(AddMedia("loud.wav", 0, 8000000, 2), 0);
  const std::string out = dir_.File("long.mp4");
  ConvertOpts options = Mp4Options(out, 160, 96);
  ASSERT_EQ(Start(options), 0);
  EXPECT_EQ(CutEngineConvertGetDuration(), 60000000);
  ASSERT_TRUE(testsupport::WaitUntil(20000, [] { return CutEngineConvertGetCurrent() > 0; }));

  const auto before = std::chrono::steady_clock::now();
  CutEngineAbort();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(kHangSeconds)) << "the abort hung";
  EXPECT_EQ(g_endCount.load(), 1);
  EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_CANCELLED);
  EXPECT_LT(CutEngineConvertGetCurrent(), 60000000);
  EXPECT_TRUE(testsupport::ChildrenNamed("ffenc").empty());
  EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());

  EXPECT_FALSE(Exists(out));
  const std::string log = testsupport::ReadFile("/proc/self/fd/" + std::to_string(GetLogFileHandle()));
  EXPECT_NE(log.find(RemovedByItsEncoder(out)), std::string::npos) << log;
  EXPECT_EQ(EndReason(), "");
  // A second abort does nothing more.
  CutEngineAbort();
  EXPECT_EQ(g_endCount.load(), 1);
}

TEST_F(Export, AnEncoderThatDiesEndsTheExportAsFailedWithItsStatus) {
  ASSERT_GT(AddMedia("quad.png", 0, 60000000, 0, 1), 0);
  const std::string out = dir_.File("killed.mp4");
  ConvertOpts options = Mp4Options(out, 160, 96);
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(testsupport::WaitUntil(20000, [] { return CutEngineConvertGetCurrent() > 0; }));
  for (pid_t pid : testsupport::ChildrenNamed("ffenc")) ::kill(pid, SIGKILL);
  ASSERT_TRUE(testsupport::WaitUntil(20000, [] { return g_endCount.load() > 0; }));
  EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FAILED | (128 + SIGKILL));
  EXPECT_EQ(EndReason(), "The encoder was killed (signal 9)");
  EXPECT_LT(CutEngineConvertGetCurrent(), 60000000);
  EXPECT_TRUE(testsupport::ChildrenNamed("ffenc").empty());
  EXPECT_FALSE(Exists(out));
}

// The export wrote `pictures` pictures to `out`.
void ExpectPictures(const std::string& out, const char* pictures) {
  auto video = StreamsOfType(ProbeStreams(out), "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0]["nb_read_frames"], pictures);
}

// The encoder is forked by the spare that waited since the probe (its
// libraries loaded), with the export's whole command line; the spare keeps
// waiting for the next export.
TEST_F(Export, TheEncoderIsForkedByTheSpareThatWaited) {
  ASSERT_GT(AddMedia("red.mp4", 0, 4000000, 0), 0);
  ASSERT_GT(AddMedia("quad.png", 4000000, 30000000, 0, 1), 0);
  const pid_t spare = WaitingSpareEncoder();
  ASSERT_GT(spare, 0);
  // A name with a line break and spaces: the words carry any file name.
  const std::string out = dir_.File("two\nlines and spaces.mp4");
  ConvertOpts options = Mp4Options(out, 160, 96);
  ASSERT_EQ(Start(options), 0);
  std::vector<pid_t> encoders;
  std::string commandLine;
  testsupport::WaitUntil(kHangSeconds * 1000, [&] {
    encoders = testsupport::ChildrenNamed("ffenc");
    if (encoders.size() == 1) commandLine = testsupport::ReadFile("/proc/" + std::to_string(encoders[0]) + "/cmdline");
    return !encoders.empty() || g_endCount.load() > 0;
  });
  ASSERT_TRUE(WaitForEnd(kHangSeconds * 1000));
  EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FINISHED) << EndReason();
  ASSERT_EQ(encoders.size(), 1u);
  EXPECT_NE(encoders[0], spare);
  // A fork keeps the spare's command line; a plain start shows the export's.
  EXPECT_NE(commandLine.find(share::kSpareArgument), std::string::npos) << commandLine;
  ExpectPictures(out, "750");
  EXPECT_EQ(WaitingSpareEncoder(), spare);
}

// A spare that died while it waited stands in nobody's way: a new spare
// takes its place, and the export ends as usual.
TEST_F(Export, ASpareEncoderThatDiedGivesWayToANewOne) {
  ASSERT_GT(AddMedia("red.mp4", 0, 2000000, 0), 0);
  const pid_t spare = WaitingSpareEncoder();
  ASSERT_GT(spare, 0);
  ASSERT_EQ(::kill(spare, SIGKILL), 0);  // left uncollected: the engine finds out at the start
  const std::string out = dir_.File("plain.mp4");
  ConvertOpts options = Mp4Options(out, 160, 96);
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(WaitForEnd(kHangSeconds * 1000));
  EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FINISHED) << EndReason();
  ExpectPictures(out, "50");
  const pid_t next = WaitingSpareEncoder();
  EXPECT_GT(next, 0);
  EXPECT_NE(next, spare);
}

// The disk fills during the export (a file-size limit that leaves room for
// the shared blocks): the export fails saying so, and its file is removed.
TEST_F(Export, AFullDiskFailsTheExportAndLeavesNoFile) {
  ASSERT_GT(AddMedia("quad.png", 0, 20000000, 0, 1), 0);
  ASSERT_GT(AddMedia("loud.wav", 0, 8000000, 2), 0);
  const std::string out = dir_.File("full.mkv");
  ConvertOpts options = Mp4Options(out, 160, 96);
  std::snprintf(options.settings.format, sizeof options.settings.format, "matroska");
  std::snprintf(options.settings.audioCodec, sizeof options.settings.audioCodec, "pcm_s16le");
  {
    // The limit reaches an encoder started under it, not the spare that has
    // waited since the probes.
    engine::EndSpareEncoder();
    testsupport::FileSizeLimit full(1200 * 1024);  // 20 s of its sound alone take 3.5 MB
    ASSERT_EQ(Start(options), 0);
    ASSERT_TRUE(testsupport::WaitUntil(60000, [] { return g_endCount.load() > 0; }));
  }
  engine::EndSpareEncoder();  // the one left waiting took the limit with it
  EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FAILED | 5);
  EXPECT_EQ(EndReason(), "The disk is full: " + out + " could not be written");
  EXPECT_FALSE(Exists(out));
}

TEST_F(Export, UnknownVideoEncoderFailsTheStartWithTheEncodersReason) {
  ASSERT_GT(AddMedia("quad.png", 0, 2000000, 0, 1), 0);
  ConvertOpts options = Mp4Options(dir_.File("none.mp4"), 160, 96);
  std::snprintf(options.settings.videoCodec, sizeof options.settings.videoCodec, "no_such_encoder");
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(Start(options), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(kHangSeconds)) << "the start hung";
  EXPECT_TRUE(testsupport::ChildrenNamed("ffenc").empty());
  EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  // Read through our own descriptor: another process may have made the
  // fixed log path anew meanwhile.
  const std::string log = testsupport::ReadFile("/proc/self/fd/" + std::to_string(GetLogFileHandle()));
  EXPECT_NE(log.find("no_such_encoder"), std::string::npos);
}

TEST_F(Export, SoundOnlyExportWritesNoPictures) {
  ASSERT_GT(AddMedia("red.mp4", 0, 2000000, 0), 0);
  ASSERT_GT(AddMedia("tone.wav", 0, 3000000, 2), 0);
  const std::string out = dir_.File("sound.m4a");
  ConvertOpts options = Mp4Options(out, 0, 0);
  options.settings.noVideo = 1;
  options.settings.videoCodec[0] = '\0';
  ASSERT_EQ(Start(options), 0);
  ASSERT_TRUE(WaitForEnd(30000));
  auto streams = ProbeStreams(out);
  EXPECT_TRUE(StreamsOfType(streams, "video").empty());
  auto audio = StreamsOfType(streams, "audio");
  ASSERT_EQ(audio.size(), 1u);
  EXPECT_NEAR(std::stod(audio[0]["duration"]), 3.0, 0.1);
}

// A tone of exactly `seconds` at 44100 Hz, written next to the export.
std::string MakeTone(const TempDir& dir, const std::string& seconds) {
  const std::string path = dir.File("tone-" + seconds + ".wav");
  testsupport::CommandResult r =
      testsupport::Run({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=44100:duration=" + seconds, "-c:a", "pcm_s16le", path});
  EXPECT_EQ(r.status, 0) << path;
  return path;
}

// The seconds of sound a file decodes to, as a player plays it (without the
// encoder's priming).
double DecodedSoundSeconds(const std::string& path) {
  testsupport::CommandResult r = testsupport::Run(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vn", "-ac", "1", "-ar", "44100", "-f", "s16le", "pipe:1"});
  return static_cast<double>(r.output.size()) / 2 / 44100;
}

int AddTone(const std::string& path, int64_t length) {
  DECODER_INFO info{};
  EXPECT_EQ(CutEngine_GetMediaInfo(path.c_str(), "", &info), 0) << path;
  return CutEngine_AddVideo(path.c_str(), &info, 0, 0, length, 2, 0);
}

// A timeline of sound alone is exported as long as it is, whether or not its
// length is a whole number of seconds.
TEST_F(Export, SoundOnlyExportIsAsLongAsItsTimeline) {
  struct Case {
    const char* seconds;
    int64_t length;
    const char* format;
    const char* codec;
  } cases[] = {
      {"2.5", 2500000, "mp3", "libmp3lame"},
      {"5.04", 5040000, "mp3", "libmp3lame"},
      {"2.5", 2500000, "wav", "pcm_s16le"},
      {"5.04", 5040000, "wav", "pcm_s16le"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.seconds) + " s to " + c.format);
    CutEngineDestory();
    ASSERT_GT(AddTone(MakeTone(dir_, c.seconds), c.length), 0);
    const std::string out = dir_.File(std::string("sound-") + c.seconds + "." + c.format);
    ConvertOpts options = Mp4Options(out, 0, 0);
    options.settings.noVideo = 1;
    options.settings.videoCodec[0] = '\0';
    std::snprintf(options.settings.format, sizeof options.settings.format, "%s", c.format);
    std::snprintf(options.settings.audioCodec, sizeof options.settings.audioCodec, "%s", c.codec);
    ASSERT_EQ(Start(options), 0);
    EXPECT_EQ(CutEngineConvertGetDuration(), c.length);
    ASSERT_TRUE(WaitForEnd(30000));
    EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FINISHED);
    auto audio = StreamsOfType(ProbeStreams(out), "audio");
    ASSERT_EQ(audio.size(), 1u);
    const double expected = static_cast<double>(c.length) / 1e6;
    EXPECT_NEAR(DecodedSoundSeconds(out), expected, 0.05);
    // The stream's own length: MP3's priming and last frame fill stay under
    // 0.05 s.
    EXPECT_NEAR(std::stod(audio[0]["duration"]), expected, 0.05);
  }
}

// With pictures, the sound ends with the last picture, not after it.
TEST_F(Export, SoundIsNoLongerThanThePictures) {
  for (const char* seconds : {"2.5", "5.04"}) {
    SCOPED_TRACE(std::string(seconds) + " s");
    CutEngineDestory();
    const int64_t length = std::llround(std::stod(seconds) * 1e6);
    ASSERT_GT(AddMedia("quad.png", 0, length, 0, 1), 0);
    ASSERT_GT(AddTone(MakeTone(dir_, seconds), length), 0);
    const std::string out = dir_.File(std::string("film-") + seconds + ".mp4");
    ConvertOpts options = Mp4Options(out, 160, 96);
    ASSERT_EQ(Start(options), 0);
    ASSERT_TRUE(WaitForEnd(60000));
    EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FINISHED);
    const int frames = VideoFrames(ProbeStreams(out));
    ASSERT_GT(frames, 0);
    // AAC fills its last frame of 1024 samples, and MP4 keeps that fill.
    const double pictures = frames / 25.0;
    EXPECT_LE(DecodedSoundSeconds(out), pictures + 1024 / 44100.0 + 0.001);
    EXPECT_NEAR(DecodedSoundSeconds(out), static_cast<double>(length) / 1e6, 0.05);
  }
}

// The time (s) of the first picture of a file brighter than mid-grey, and of
// its first loud sound; -1 for none.
struct SyncMark {
  double flash = -1;
  double click = -1;
};

SyncMark FindSyncMark(const std::string& path) {
  SyncMark mark;
  const std::string rate = StreamsOfType(ProbeStreams(path), "video").at(0).at("r_frame_rate");
  const double frameRate = std::stod(rate.substr(0, rate.find('/'))) / std::stod(rate.substr(rate.find('/') + 1));
  testsupport::CommandResult pictures =
      testsupport::Run({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "gray", "-s",
                        "16x12", "pipe:1"});
  for (size_t frame = 0; (frame + 1) * 192 <= pictures.output.size() && mark.flash < 0; ++frame) {
    long sum = 0;
    for (size_t i = 0; i < 192; ++i) sum += static_cast<uint8_t>(pictures.output[frame * 192 + i]);
    if (sum / 192 > 128) mark.flash = frame / frameRate;
  }
  testsupport::CommandResult sound = testsupport::Run(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vn", "-ac", "1", "-ar", "44100", "-f", "s16le", "pipe:1"});
  const auto* samples = reinterpret_cast<const int16_t*>(sound.output.data());
  for (size_t i = 0; i < sound.output.size() / 2; ++i) {
    if (std::abs(samples[i]) > 8000) {
      mark.click = i / 44100.0;
      break;
    }
  }
  return mark;
}

// A source whose pictures and sound both jump 2 s ahead: the white frame and
// the click that the source shows together (at 5 s) stay within one frame of
// each other in the export.
TEST_F(Export, FlashAndClickStayTogetherAfterAGap) {
  struct Case {
    const char* file;
    const char* format;
    const char* video;
    const char* audio;
    int rate;
  } cases[] = {{"sync.mp4", "mp4", "libx264", "aac", 25}, {"sync.mkv", "matroska", "mpeg4", "pcm_s16le", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CutEngineDestory();
    ASSERT_GT(AddMedia("flash-gap.mkv", 0, 6000000, 0), 0);
    const std::string out = dir_.File(c.file);
    ConvertOpts options = Mp4Options(out, 160, 120);
    std::snprintf(options.settings.format, sizeof options.settings.format, "%s", c.format);
    std::snprintf(options.settings.videoCodec, sizeof options.settings.videoCodec, "%s", c.video);
    std::snprintf(options.settings.audioCodec, sizeof options.settings.audioCodec, "%s", c.audio);
    options.settings.frameTimeDen = c.rate;
    ASSERT_EQ(Start(options), 0);
    ASSERT_TRUE(WaitForEnd(60000));
    EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_FINISHED);
    const SyncMark mark = FindSyncMark(out);
    EXPECT_NEAR(mark.flash, 5.0, 1.0 / c.rate + 1e-6);
    EXPECT_NEAR(mark.click, mark.flash, 1.0 / c.rate) << "flash at " << mark.flash << " s";
  }
}

// The pictures a file decodes to, as ffprobe counts them.
int DecodedFrames(const std::string& path) {
  testsupport::CommandResult r =
      testsupport::Run({"ffprobe", "-v", "quiet", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=nb_read_frames", "-of", "csv=p=0", path});
  return r.output.empty() ? -1 : std::stoi(r.output);
}

// Sources that hold less than their headers say (a file cut off halfway, a
// header claiming 10 hours for 8 s): the clip ends where its media ends, with
// no frozen picture after it; the export reaches its end as incomplete, not
// finished, names the file and the time in its reason and its log, and its
// file is whole. A clip after it follows at once.
TEST_F(Export, ClipEndsWhereItsMediaEnds) {
  struct Case {
    const char* fixture;
    double claimed;  // s
    const char* after;  // a clip following it on the main line, or null
  } cases[] = {{"cut.mp4", 20, nullptr}, {"lying.mkv", 36000, nullptr}, {"cut.mp4", 20, "red.mp4"}};
  for (const Case& c : cases) {
    const std::string source = Fixture(c.fixture);
    SCOPED_TRACE(std::string(c.fixture) + (c.after ? std::string(" and ") + c.after : ""));
    CutEngineDestory();
    DECODER_INFO info{};
    ASSERT_EQ(CutEngine_GetMediaInfo(source.c_str(), "", &info), 0);
    ASSERT_NEAR(static_cast<double>(info.m_Duration) / 1e6, c.claimed, 0.1);
    ASSERT_GT(CutEngine_AddVideo(source.c_str(), &info, 0, 0, info.m_Duration, 0, 0), 0);
    if (c.after != nullptr) { ASSERT_GT(AddMedia(c.after, info.m_Duration, info.m_Duration + 4000000, 0), 0); }
    const std::string out = dir_.File("short.mp4");
    std::remove(out.c_str());
    ConvertOpts options = Mp4Options(out, 160, 120);
    ASSERT_EQ(Start(options), 0);
    ASSERT_TRUE(testsupport::WaitUntil(60000, [] { return g_endCount.load() > 0; }));
    EXPECT_EQ(g_endArgument.load(), CUTENGINE_CONVERT_INCOMPLETE);
    EXPECT_EQ(EndReason().rfind("The media of " + source + " ends at ", 0), 0u) << EndReason();
    const std::string log = testsupport::ReadFile("/proc/self/fd/" + std::to_string(GetLogFileHandle()));
    EXPECT_NE(log.find("The media of " + source + " ends at "), std::string::npos) << log;

    const int media = DecodedFrames(source);
    const int extra = c.after != nullptr ? 100 : 0;
    auto streams = ProbeStreams(out);
    const int frames = VideoFrames(streams);
    EXPECT_NEAR(frames, media + extra, 2) << "the source decodes to " << media;
    auto audio = StreamsOfType(streams, "audio");
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_NEAR(std::stod(audio[0]["duration"]), frames / 25.0, 0.1);
    if (c.after != nullptr) {
      const auto all = AllFrames(out, 160, 120);
      ASSERT_GT(static_cast<int>(all.size()), media + 10);
      EXPECT_GT(At(all[media + 10], 160, 80, 60).r, 150) << "the next clip is red";
    }
  }
}

// Checks that need no encoder.
TEST(ExportRules, OptionsAndStateWithoutAProject) {
  CutEngineDestory();
  EXPECT_EQ(CutEngineConvert(nullptr, nullptr), -1);
  struct Case {
    const char* format;
    const char* audioCodec;
    int channels;
  } cases[] = {{"mp4", "aac", 2}, {"3gp", "libopencore_amrnb", 1}, {"3g2", "aac", 1}, {"mp3", "", 2}};
  for (const Case& c : cases) {
    ConvertOpts o{};
    std::snprintf(o.settings.format, sizeof o.settings.format, "%s", c.format);
    std::snprintf(o.settings.audioCodec, sizeof o.settings.audioCodec, "%s", c.audioCodec);
    o.settings.channels = 6;
    EXPECT_EQ(CutEngineConvert(&o, nullptr), -1) << "no project";
    EXPECT_EQ(o.settings.channels, c.channels) << c.format << " " << c.audioCodec;
  }
  EXPECT_EQ(CutEngineConvertGetCurrent(), -1);
  EXPECT_EQ(CutEngineConvertGetDuration(), -1);
  EXPECT_EQ(CutEngineConvertSetConvertRenderShow(1), -1);
  CutEngineAbort();  // nothing to abort
}

TEST(ExportRules, FunctionsAreExportedFromTheLibrary) {
  void* lib = ::dlopen("./libCutEngine_mac.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  for (const char* name : {"CutEngineConvert", "CutEngineConvertGetDuration", "CutEngineConvertGetCurrent",
                           "CutEngineConvertSetConvertRenderShow", "CutEngineSetMsgCallback", "CutEngineSetMsgHwnd",
                           "CutEngineAbort"})
    EXPECT_NE(::dlsym(lib, name), nullptr) << name;
  EXPECT_EQ(::dlsym(lib, "g_TimeLineConverter"), nullptr);
  EXPECT_EQ(::dlsym(lib, "_ZN18CTimeLineConverter5abortEv"), nullptr);
  ::dlclose(lib);
}

TEST(ExportRules, PartCountFollowsTheFramesThatReachEachSplitPoint) {
  struct Case {
    int64_t duration, split;
    int num, den, parts;
  } cases[] = {
      {7000000, 2000000, 1, 25, 4}, {8000000, 2000000, 1, 25, 4}, {8000001, 2000000, 1, 25, 5},
      {7000000, 999999, 1, 25, 1},  {3000000, 1000000, 1, 10, 3}, {0, 1000000, 1, 25, 1},
      {2000000, 1000000, 1001, 30000, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTimeLineConverter::PartCount(c.duration, c.split, c.num, c.den), c.parts)
        << c.duration << " / " << c.split;
}

TEST(ExportRules, SoundTargetsAreCumulativeWithoutDrift) {
  // 25 frames per second of 22050 Hz stereo: every chunk is 3528 bytes.
  for (int64_t f = 0; f < 3; ++f)
    EXPECT_EQ(CTimeLineConverter::SoundTarget(f, 88200, 1, 25, 4), 3528 * (f + 1));
  // 29.97 frames per second: chunks of 2940 or 2944 bytes, the total within
  // a sample frame of the exact value after an hour.
  int64_t sent = 0;
  for (int64_t f = 0; f < 107892; ++f) {
    int64_t target = CTimeLineConverter::SoundTarget(f, 88200, 1001, 30000, 4);
    int64_t chunk = target - sent;
    ASSERT_TRUE(chunk == 2940 || chunk == 2944) << f << ": " << chunk;
    sent = target;
  }
  const double exact = 107892.0 * 88200 * 1001 / 30000;
  EXPECT_LT(exact - static_cast<double>(sent), 4.0);
  EXPECT_GE(exact - static_cast<double>(sent), 0.0);
}

}  // namespace
