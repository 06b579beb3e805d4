// The preview player through the engine's exported functions, on real media
// decoded by "ffdec", clocked by SDL's disk sound driver (real time, and a
// record of what was played) or by the silent clock.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <sys/stat.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "PlayerSupport.h"
#include "QtTestApp.h"
#include "TestTimeScale.h"
#include "TimeLineRender.h"
#include "PreviewPlayer.h"
#include "PreviewFormat.h"
#include "cutengine/CutEngine.h"

namespace {

using namespace playertest;
using testsupport::ChildrenNamed;
using testsupport::OwnSharedBlocks;

constexpr int64_t kSecond = 1000000;
constexpr int64_t kTicksPerSecond = engine::kPreviewFrameDen / engine::kPreviewFrameNum;
static_assert(kTicksPerSecond == 30);
using engine::PreviewTickTime;
using testsupport::kHangMs;

// How many buffers the sound device had taken when the end message came:
// the message comes on the sound output's thread, from the tick inside the
// device callback that found the end (the count grows after each callback).
std::atomic<int64_t> g_buffersAtEnd{-1};
void CountBuffersAtTheEnd(int code, int argument) {
  if (code == 1002 && g_buffersAtEnd.load() < 0 && g_TimeLineRender != nullptr)
    g_buffersAtEnd.store(g_TimeLineRender->audioOutput()->Callbacks());
  Messages::Callback(code, argument);
}

class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    UseSoundDriver("disk", dir);
    Messages::Clear();
  }
  void TearDown() override {
    CutEngineDestory();
    EXPECT_TRUE(testsupport::WaitUntil(kHangMs, [] { return ChildrenNamed("ffdec").empty(); }));
    EXPECT_TRUE(OwnSharedBlocks().empty());
  }
  // Starts the whole project in `host` and registers the callback again.
  void PlayProject(QWidget* host, int64_t start = 0) {
    ASSERT_EQ(CutEngineRender(start, host, nullptr), 0);
    CutEngineSetMsgCallback(&Messages::Callback);
  }
  testsupport::TempDir dir;
};

// The sound output is the clock: every 1/30 s of sound used up is a tick,
// one in each of the device's callbacks, and the end comes from the tick that
// finds the end, once the timeline's whole sound has gone to the device (the
// disk driver records every byte).
TEST_F(Player, ThreeSecondTimelineEndsWhenItsSoundHasPlayedAdvancingInTicks) {
  ASSERT_GT(AddMedia("red.mp4", 0, 3 * kSecond, 0), 0);
  auto host = MakeHost();
  g_buffersAtEnd.store(-1);
  PlayProject(host.get());
  CutEngineSetMsgCallback(&CountBuffersAtTheEnd);
  EXPECT_EQ(CutEngineRenderGetDuration(), 3 * kSecond);
  ASSERT_NE(g_TimeLineRender, nullptr);
  std::vector<int64_t> seen;
  ASSERT_TRUE(SpinUntil(kHangMs, [&] {
    const int64_t now = CutEngineRenderGetCurrent();
    if (seen.empty() || seen.back() != now) seen.push_back(now);
    return Messages::Count(1002) > 0;
  }));
  // The end comes from the sound output's thread.
  EXPECT_NE(Messages::All().front().thread, std::this_thread::get_id());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(PreviewTickTime(engine::PreviewTickIndex(seen[i])), seen[i]) << seen[i] << " is no tick's time";
    if (i > 0) {
      EXPECT_GT(seen[i], seen[i - 1]);
    }
  }
  EXPECT_EQ(seen.back(), 3 * kSecond);
  // Ninety ticks of 1/30 s and the one that found the end.
  EXPECT_EQ(g_TimeLineRender->frameIndex(), 3 * kTicksPerSecond);
  EXPECT_EQ(g_TimeLineRender->stats().ticks.load(), 3 * kTicksPerSecond + 1);
  // Sent from the device callback after the one that took the ninetieth
  // chunk: the buffers the device took before it hold no more than the three
  // seconds of sound, and less only by what that callback's own buffer took
  // of them. Each buffer is one tick's sound.
  const int64_t whole = 3 * kTicksPerSecond * int64_t{engine::kPreviewTickBytes};
  const int64_t buffer = g_TimeLineRender->audioOutput()->DeviceBufferBytes();
  ASSERT_EQ(buffer, engine::kPreviewTickBytes);
  EXPECT_LE(g_buffersAtEnd.load() * buffer, whole) << "the end came after more than the timeline's sound";
  EXPECT_GE(g_buffersAtEnd.load() * buffer, whole - buffer) << "the end came before the timeline's sound was played";
  Spin(400);
  EXPECT_EQ(Messages::Count(1002), 1) << "the end is sent once";
  EXPECT_EQ(g_TimeLineRender->stats().ticks.load(), 3 * kTicksPerSecond + 1) << "no tick after the end";
}

TEST_F(Player, PausedViewShowsTheCurrentBitmap) {
  if (!testsupport::RealTimeChecks()) GTEST_SKIP() << "needs the decoders to keep up with the clock";
  ASSERT_GT(AddMedia("red.mp4", 0, 2 * kSecond, 0), 0);
  ASSERT_GT(AddMedia("overlay.png", 0, 2 * kSecond, 1, 1), 0);
  const int overlay = CutEngine_GetTimelineItemIDByIndex(0, 1);
  ASSERT_EQ(CutEngine_SetShowRect(overlay, 20, 30, 100, 60), 0);
  auto host = MakeHost();
  PlayProject(host.get());
  // Until the clip's decoder delivers, its pictures are black.
  ASSERT_TRUE(SpinUntil(kHangMs, [] {
    void* p = nullptr;
    int w, h, s, o = 0;
    return CutEngineGetCurrentBitmap(&p, &w, &h, &s, &o) == 0 &&
           static_cast<const uint8_t*>(p)[(200 * 406 + 300) * 4 + 2] > 150;
  }));
  ASSERT_EQ(CutEngineRenderPause(), 0);
  QWidget* view = ViewIn(host.get());
  ASSERT_NE(view, nullptr);
  void* pixels = nullptr;
  int width = 0, height = 0, stride = 0, order = 0;
  ASSERT_EQ(CutEngineGetCurrentBitmap(&pixels, &width, &height, &stride, &order), 0);
  ASSERT_EQ(width, 406);
  ASSERT_EQ(height, 258);
  ASSERT_EQ(stride, 1624);
  const auto* bgra = static_cast<const uint8_t*>(pixels);
  auto at = [&](int x, int y, int c) { return int(bgra[y * stride + x * 4 + c]); };
  // Flat-colour regions: pixels whose 3 × 3 neighbourhood is one colour.
  int compared = 0, worst = 0;
  auto compare = [&] {
    const QImage shown = Shown(view);
    if (shown.size() != QSize(406, 258)) return false;
    compared = worst = 0;
    for (int y = 1; y < height - 1; ++y) {
      for (int x = 1; x < width - 1; ++x) {
        bool flat = true;
        for (int dy = -1; dy <= 1 && flat; ++dy)
          for (int dx = -1; dx <= 1 && flat; ++dx)
            for (int c = 0; c < 3 && flat; ++c) flat = at(x + dx, y + dy, c) == at(x, y, c);
        if (!flat) continue;
        ++compared;
        const QRgb p = shown.pixel(x, y);
        worst = std::max({worst, std::abs(qBlue(p) - at(x, y, 0)), std::abs(qGreen(p) - at(x, y, 1)),
                          std::abs(qRed(p) - at(x, y, 2))});
      }
    }
    return compared > 406 * 258 / 2 && worst <= 2;
  };
  // The view shows the paused picture once it has drawn what it was handed.
  EXPECT_TRUE(SpinUntil(kHangMs, compare)) << compared << " pixels compared, worst difference " << worst;
  // The overlay's green shows in its rectangle, the clip's red outside it.
  EXPECT_GT(at(70, 60, 1), 200);
  EXPECT_GT(at(300, 200, 2), 150);

  // Order 1 gives red, green, blue, alpha and stays 1; any other order 0.
  std::vector<uint8_t> copy(bgra, bgra + stride * height);
  order = 1;
  ASSERT_EQ(CutEngineGetCurrentBitmap(&pixels, &width, &height, &stride, &order), 0);
  EXPECT_EQ(order, 1);
  const auto* rgba = static_cast<const uint8_t*>(pixels);
  EXPECT_EQ(rgba[(200 * 406 + 300) * 4 + 0], copy[(200 * 406 + 300) * 4 + 2]);
  EXPECT_EQ(rgba[(200 * 406 + 300) * 4 + 2], copy[(200 * 406 + 300) * 4 + 0]);
  order = 5;
  ASSERT_EQ(CutEngineGetCurrentBitmap(&pixels, &width, &height, &stride, &order), 0);
  EXPECT_EQ(order, 0);

  // Paused: the time stands.
  const int64_t pausedAt = CutEngineRenderGetCurrent();
  Spin(300);
  EXPECT_EQ(CutEngineRenderGetCurrent(), pausedAt);
  ASSERT_EQ(CutEngineRenderResume(), 0);
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return CutEngineRenderGetCurrent() > pausedAt; }));
}

// The fade is heard from the clip's start: once its decoder runs, the
// preview is sought back to the start and the record is read from there.
TEST_F(Player, FadeInRisesOverTheFirstSecond) {
  const int id = AddMedia("red.mp4", 0, 4 * kSecond, 0);
  ASSERT_GT(id, 0);
  ASSERT_EQ(CutEngine_SetAudio(id, 100, 1, 0, 0), 0);
  auto host = MakeHost();
  PlayProject(host.get());
  const std::string record = RecordedSoundPath(dir);
  ASSERT_TRUE(SpinUntil(kHangMs, [&] {
    const std::vector<double> level = WindowLevels(testsupport::ReadFile(record));
    return CutEngineRenderGetCurrent() >= 1200000 && !level.empty() && level.back() > 500;
  }));
  ASSERT_EQ(CutEngineRenderPause(), 0);
  Spin(200);
  // A device let go meanwhile (a pause that lasted, on a loaded machine) is
  // opened again by the seek, and the disk driver then starts its file anew.
  const size_t mark =
      g_TimeLineRender->audioOutput()->OutputSuspended() ? 0 : testsupport::ReadFile(record).size();
  ASSERT_EQ(CutEngineRenderSeek(0), 0);
  ASSERT_TRUE(SpinUntil(kHangMs, [] { return CutEngineRenderGetCurrent() >= 1800000; }));
  CutEngineDestory();  // closes the device: the record is complete
  const std::string after = testsupport::ReadFile(record).substr(mark - mark % 4);
  const std::vector<double> level = WindowLevels(after);
  size_t first = 0;
  while (first < level.size() && level[first] < 50) ++first;
  ASSERT_LE(first + 15, level.size());
  // Rising over the first second, level afterwards.
  for (size_t i = first + 1; i < first + 9; ++i) EXPECT_GT(level[i], level[i - 1] * 0.97) << i - first;
  EXPECT_GT(level[first + 8], level[first + 1] * 2.0);
  EXPECT_NEAR(level[first + 14], level[first + 12], level[first + 12] * 0.15);
  EXPECT_GT(level[first + 12], level[first + 8] * 0.97);
}

// The pitch of 16-bit stereo sound from its left channel's zero crossings,
// in Hz, over the part of it that sounds: a dropout (a tick whose decoder had
// not delivered in time, played as silence) is left out, so that it neither
// lowers the pitch nor passes for a tone. 0 when too little sounds to tell.
double Pitch(const int16_t* frames, size_t count, double rate) {
  constexpr int kQuiet = 200;        // as the end of the record is found
  constexpr size_t kDropout = 64;    // quiet frames in a row: no tone's crossing
  auto quiet = [&](size_t i) { return std::abs(frames[2 * i]) <= kQuiet; };
  double sum = 0;
  size_t crossings = 0, sounding = 0;
  bool havePrevious = false;
  int16_t previous = 0;
  for (size_t i = 0; i < count;) {
    size_t run = 0;
    while (i + run < count && quiet(i + run)) ++run;
    if (run >= kDropout) {
      i += run;
      havePrevious = false;
      continue;
    }
    for (const size_t end = i + std::max<size_t>(run, 1); i < end; ++i) {
      const int16_t sample = frames[2 * i];
      sum += double(sample) * sample;
      ++sounding;
      if (havePrevious && (previous < 0) != (sample < 0)) ++crossings;
      previous = sample;
      havePrevious = true;
    }
  }
  if (sounding < count / 4 || std::sqrt(sum / double(sounding)) < 500) return 0;
  return crossings / 2.0 / (double(sounding) / rate);
}

// Two clips back to back, A with a 440 Hz tone for 2 s and B with a 660 Hz
// tone after it: the sound is in step with the timeline. The record holds the
// device's silence from its opening to the first tick, then the timeline's
// four seconds, ending with B's tone, then silence: counted back from the end
// of that tone, every 100 ms that holds sound holds the tone of the clip at
// that place of the timeline, A's before 2 s and B's after (in the part that
// sounds), and both are heard. (A decoder that has not delivered in time gives silence, never a
// late sound: how much of it a loaded machine gives is a figure of
// player_bench.)
TEST_F(Player, SoundRunsInStepWithTheTimelineAcrossClips) {
  ASSERT_GT(AddMedia("red.mp4", 0, 2 * kSecond, 0), 0);
  ASSERT_GT(AddMedia("blue.mp4", 2 * kSecond, 4 * kSecond, 0), 0);
  auto host = MakeHost();
  const std::string record = RecordedSoundPath(dir);
  PlayProject(host.get());
  QWidget* view = ViewIn(host.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Messages::WaitFor(1002, kHangMs));
  CutEngineDestory();  // closes the device: the record is complete

  const std::string pcm = testsupport::ReadFile(record);
  const auto* frames = reinterpret_cast<const int16_t*>(pcm.data());
  size_t end = pcm.size() / 4;  // one past the last loud sample frame
  while (end > 0 && std::abs(frames[2 * end - 2]) <= 200 && std::abs(frames[2 * end - 1]) <= 200) --end;
  constexpr double kRate = 22050.0;
  constexpr size_t kWindow = 2205;  // sample frames in 100 ms
  ASSERT_GE(end, 40 * kWindow) << "the four seconds went to the device";
  const int16_t* timeline = frames + 2 * (end - 40 * kWindow);
  int heardA = 0, heardB = 0;
  for (size_t k = 0; k < 40; ++k) {
    const double pitch = Pitch(timeline + 2 * k * kWindow, kWindow, kRate);
    if (pitch == 0 || k == 19 || k == 20) continue;  // silence, or the join
    const double wanted = k < 20 ? 440.0 : 660.0;
    EXPECT_NEAR(pitch, wanted, 40.0) << "the sound at " << k * 100 << " ms of the timeline";
    (k < 20 ? heardA : heardB) += 1;
  }
  EXPECT_GT(heardA, 0) << "A is heard";
  EXPECT_GT(heardB, 0) << "B is heard";
}

// The frame at a crossfade's end, where the outgoing clip has just ended,
// shows the incoming clip.
TEST_F(Player, PausedAtTheEndOfACrossfadeShowsTheIncomingClip) {
  ASSERT_GT(AddMedia("red.mp4", 0, 4 * kSecond, 0), 0);
  ASSERT_GT(AddMedia("blue.mp4", 3 * kSecond, 7 * kSecond, 0), 0);
  ASSERT_GT(CutEngine_AddTranition(90030, 3 * kSecond, 4 * kSecond), 0);
  auto host = MakeHost();
  // A start a tick before 4 s: its first tick moves the time to 4.0 s, and
  // the next comes once that first tick of sound has been played. A loaded
  // machine may let it come before the pause: then the start is made again.
  for (int attempt = 0; attempt < 20; ++attempt) {
    PlayProject(host.get(), PreviewTickTime(4 * kTicksPerSecond - 1));
    ASSERT_EQ(CutEngineRenderPause(), 0);
    if (CutEngineRenderGetCurrent() == 4 * kSecond) break;
  }
  ASSERT_EQ(CutEngineRenderGetCurrent(), 4 * kSecond);
  void* pixels = nullptr;
  int width = 0, height = 0, stride = 0, order = 0;
  const uint8_t* p = nullptr;
  EXPECT_TRUE(SpinUntil(kHangMs, [&] {
    if (CutEngineGetCurrentBitmap(&pixels, &width, &height, &stride, &order) != 0) return false;
    p = static_cast<const uint8_t*>(pixels) + (100 * stride + 100 * 4);
    return p[0] > 150;
  }));
  ASSERT_NE(p, nullptr);
  EXPECT_GT(p[0], 150) << "blue";
  EXPECT_LT(p[2], 80) << "red";
  EXPECT_EQ(p[3], 255);
}

// Stops the first child of this process named `name` as soon as it shows,
// from a thread of its own. Stopped() gives it once it is stopped.
class StopTheFirstChildNamed {
 public:
  explicit StopTheFirstChildNamed(std::string name)
      : name_(std::move(name)), watcher_([this] {
          while (!done_.load()) {
            const std::vector<pid_t> found = ChildrenNamed(name_);
            if (found.empty()) continue;
            ::kill(found.front(), SIGSTOP);
            stopped_.store(found.front());
            return;
          }
        }) {}
  ~StopTheFirstChildNamed() {
    done_.store(true);
    watcher_.join();
  }
  pid_t Stopped() const { return stopped_.load(); }

 private:
  const std::string name_;
  std::atomic<bool> done_{false};
  std::atomic<pid_t> stopped_{0};
  std::thread watcher_;
};

// A paused preview whose picture was composed before its decoder delivered
// (a decoder later than the start waits for) shows the picture once the
// decoder delivers it. The spare the probe left waiting is stopped: the
// clip's decoder starts plain once the spare has failed to answer, and is
// stopped in turn while it loads its libraries.
TEST_F(Player, APausedPreviewShowsAPictureThatCameLate) {
  ASSERT_GT(AddMedia("blue.mp4", 0, 4 * kSecond, 0), 0);
  auto host = MakeHost();
  const std::vector<pid_t> spares = ChildrenNamed("ffdec_spare");
  ASSERT_EQ(spares.size(), 1u);
  ASSERT_EQ(::kill(spares[0], SIGSTOP), 0);
  StopTheFirstChildNamed stop("ffdec");
  PlayProject(host.get());
  ASSERT_EQ(CutEngineRenderPause(), 0);
  void* pixels = nullptr;
  int width = 0, height = 0, stride = 0, order = 0;
  auto blueAt100 = [&] {
    if (CutEngineGetCurrentBitmap(&pixels, &width, &height, &stride, &order) != 0) return false;
    const uint8_t* p = static_cast<const uint8_t*>(pixels) + (100 * stride + 100 * 4);
    return p[0] > 150 && p[2] < 80 && p[3] == 255;
  };
  ASSERT_GT(stop.Stopped(), 0);
  EXPECT_FALSE(blueAt100()) << "composed before the decoder delivered";
  ASSERT_EQ(::kill(stop.Stopped(), SIGCONT), 0);
  EXPECT_TRUE(SpinUntil(kHangMs, blueAt100)) << "the late picture is shown while paused";
  EXPECT_TRUE(CutEngineRenderGetCurrent() < kSecond) << "paused";
  // The stopped spare was ended and collected, and another waits.
  const std::vector<pid_t> now = ChildrenNamed("ffdec_spare");
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0], spares[0]);
}

// A player paused a while, or at its end, lets its sound device go; resuming,
// or seeking far, takes it again and plays on (a pause of a moment keeps
// it). A stopped player lets it go at once.
TEST_F(Player, APausedPlayerLetsItsSoundDeviceGoUntilItPlaysAgain) {
  ASSERT_GT(AddMedia("red.mp4", 0, 5 * kSecond, 0), 0);
  auto host = MakeHost();
  PlayProject(host.get());
  ASSERT_TRUE(SpinUntil(kHangMs, [] { return CutEngineRenderGetCurrent() >= 300000; }));
  AudioRender* audio = g_TimeLineRender->audioOutput();
  ASSERT_EQ(CutEngineRenderPause(), 0);
  ASSERT_EQ(CutEngineRenderResume(), 0);
  EXPECT_FALSE(audio->OutputSuspended());

  ASSERT_EQ(CutEngineRenderPause(), 0);
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return audio->OutputSuspended(); })) << "let go while paused";
  const int64_t pausedAt = CutEngineRenderGetCurrent();
  const int64_t callbacks = audio->Callbacks();
  ASSERT_EQ(CutEngineRenderResume(), 0);
  EXPECT_FALSE(audio->OutputSuspended());
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return CutEngineRenderGetCurrent() >= pausedAt + 300000; })) << "plays on";
  EXPECT_GT(audio->Callbacks(), callbacks);

  ASSERT_EQ(CutEngineRenderPause(), 0);
  ASSERT_TRUE(SpinUntil(kHangMs, [&] { return audio->OutputSuspended(); }));
  ASSERT_EQ(CutEngineRenderSeek(3 * kSecond), 0);
  EXPECT_FALSE(audio->OutputSuspended());
  EXPECT_TRUE(SpinUntil(kHangMs, [] { return CutEngineRenderGetCurrent() >= 3 * kSecond + 300000; }))
      << "a far seek plays on";

  // At its end a player plays nothing either; a seek back plays again.
  ASSERT_TRUE(Messages::WaitFor(1002, kHangMs));
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return audio->OutputSuspended(); })) << "let go at the end";
  ASSERT_EQ(CutEngineRenderSeek(kSecond), 0);
  EXPECT_FALSE(audio->OutputSuspended());
  EXPECT_TRUE(SpinUntil(kHangMs, [] { return CutEngineRenderGetCurrent() >= kSecond + 300000; }))
      << "a seek back from the end plays on";
  // A stopped player lets it go at once.
  CutEngineAbort();
  EXPECT_TRUE(audio->OutputSuspended());
}

TEST_F(Player, NearSeekOnlyResumesFarSeekRepositions) {
  ASSERT_GT(AddMedia("red.mp4", 0, 5 * kSecond, 0), 0);
  auto host = MakeHost();
  PlayProject(host.get());
  ASSERT_TRUE(SpinUntil(kHangMs, [] { return CutEngineRenderGetCurrent() >= kSecond; }));
  ASSERT_EQ(CutEngineRenderPause(), 0);
  const int64_t here = CutEngineRenderGetCurrent();
  // 999999 µs away: the player only resumes from where it is.
  ASSERT_EQ(CutEngineRenderSeek(here + 999999), 0);
  EXPECT_LT(CutEngineRenderGetCurrent(), here + 300000);
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return CutEngineRenderGetCurrent() > here; })) << "resumed";
  // A paused player sought 1 s or more away is repositioned and plays on.
  ASSERT_EQ(CutEngineRenderPause(), 0);
  const int64_t target = 3500000;
  ASSERT_EQ(CutEngineRenderSeek(target), 0);
  const int64_t after = CutEngineRenderGetCurrent();
  EXPECT_EQ(after, PreviewTickTime(target * kTicksPerSecond / kSecond + 1))
      << "the seek's own tick queued the sound at the target";
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return CutEngineRenderGetCurrent() > after; }));
  // Out of range.
  EXPECT_EQ(CutEngineRenderSeek(-1), -1);
  EXPECT_EQ(CutEngineRenderSeek(5 * kSecond), -1);
  // A finished player sought back plays again.
  ASSERT_TRUE(Messages::WaitFor(1002, kHangMs));
  ASSERT_EQ(CutEngineRenderSeek(kSecond), 0);
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return CutEngineRenderGetCurrent() > kSecond + 100000; }));
}

TEST_F(Player, CropEditInTheViewReachesTheItem) {
  const int id = AddMedia("red.mp4", 0, 4 * kSecond, 0);
  const int other = AddMedia("blue.mp4", 4 * kSecond, 6 * kSecond, 0);
  ASSERT_GT(other, 0);
  ASSERT_EQ(CutEngine_SetCropRect(id, 32, 24, 256, 192), 0);
  auto host = MakeHost();
  auto second = MakeHost();
  ASSERT_EQ(CutEngineRender_Item(id, 0, host.get(), second.get()), 0);
  CutEngineSetMsgCallback(&Messages::Callback);
  QWidget* view = ViewIn(host.get());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(ViewIn(second.get()), nullptr);
  // The first sound read of a new decoder waits for the child to start.
  ASSERT_TRUE(SpinUntil(kHangMs, [] { return CutEngineRenderGetCurrent() >= 400000; }));

  // The view shows the 4:3 source in proportion: 344 x 258 with bars of 31
  // at the sides. The crop in frame units is (40, 25, 324, 206); its
  // top-left corner in the view (the zone is chosen on hover):
  const double pictureLeft = (406 - 344) / 2.0, toView = 344.0 / 406;
  const double x = pictureLeft + 40 * toView, y = 25;
  Hover(view, x + 2, y + 2);
  Press(view, x + 2, y + 2);
  DragTo(view, x + 22, y + 22);
  Release(view, x + 22, y + 22);
  ASSERT_EQ(Messages::Count(1003), 1);
  EXPECT_EQ(Messages::All().back().argument, id);
  EXPECT_EQ(Messages::All().back().thread, std::this_thread::get_id());
  // The corner followed the pointer (22 view points are about 20 source
  // pixels either way) and went to the item in source pixels; the right and
  // bottom edges stayed exactly where they were.
  int cx = -1, cy = -1, cw = -1, ch = -1;
  ASSERT_EQ(CutEngine_GetCropRect(id, &cx, &cy, &cw, &ch), 0);
  EXPECT_NEAR(cx, 32 + 22 * 320 / 344.0, 2);
  EXPECT_NEAR(cy, 24 + 22 * 240 / 258.0, 2);
  EXPECT_EQ(cx + cw, 32 + 256);
  EXPECT_EQ(cy + ch, 24 + 192);

  // Through the interface: the item's own id is shown in the view and
  // reported; another item's id changes nothing and sends nothing.
  ASSERT_EQ(CutEngine_SetCropRect(id, 0, 0, 160, 120), 0);
  EXPECT_EQ(Messages::Count(1003), 2);
  // The item keeps the source pixels it was given (through frame units
  // and back, 160 would become 159).
  ASSERT_EQ(CutEngine_GetCropRect(id, &cx, &cy, &cw, &ch), 0);
  EXPECT_EQ((std::array<int, 4>{cx, cy, cw, ch}), (std::array<int, 4>{0, 0, 160, 120}));
  ASSERT_EQ(CutEngine_SetCropRect(other, 10, 10, 100, 100), 0);
  EXPECT_EQ(Messages::Count(1003), 2);
  // The bottom-right corner of (0, 0, 203, 129) in frame units, dragged 20
  // view points right and 10 down: the frame's (226, 139) in source pixels.
  Hover(view, pictureLeft + 203 * toView, 129);
  Press(view, pictureLeft + 203 * toView, 129);
  DragTo(view, pictureLeft + 203 * toView + 20, 139);
  EXPECT_EQ(Messages::Count(1003), 3);
  ASSERT_EQ(CutEngine_GetCropRect(id, &cx, &cy, &cw, &ch), 0);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  EXPECT_EQ(cw, std::lround(int(203 + 20 / toView) * 320 / 406.0));
  EXPECT_EQ(ch, std::lround(139 * 240 / 258.0));

  // The first view shows the edit picture (once the decoder delivers):
  // dimmed outside the rectangle.
  EXPECT_TRUE(SpinUntil(kHangMs, [&] {
    const QImage shown = Shown(view);
    return qRed(shown.pixel(100, 70)) > qRed(shown.pixel(350, 220)) + 40;
  }));

  // Abort: 1002 from the caller's thread; the views leave their hosts.
  const size_t before = Messages::All().size();
  CutEngineAbort();
  ASSERT_EQ(Messages::All().size(), before + 1);
  EXPECT_EQ(Messages::All().back().code, 1002);
  EXPECT_EQ(Messages::All().back().thread, std::this_thread::get_id());
  EXPECT_EQ(ViewIn(host.get()), nullptr);
  EXPECT_EQ(ViewIn(second.get()), nullptr);
  // A stopped player refuses the rest.
  EXPECT_EQ(CutEngineRenderSeek(0), -1);
  EXPECT_EQ(CutEngineRenderSetVolume(5), -1);
  void* pixels = nullptr;
  int bw, bh, bs, order = 0;
  EXPECT_EQ(CutEngineGetCurrentBitmap(&pixels, &bw, &bh, &bs, &order), -1);
}

TEST_F(Player, OverlayEditMovesTheShowRectangle) {
  ASSERT_GT(AddMedia("red.mp4", 0, 3 * kSecond, 0), 0);
  const int overlay = AddMedia("overlay.png", 0, 3 * kSecond, 1, 1);
  ASSERT_EQ(CutEngine_SetShowRect(overlay, 50, 40, 200, 150), 0);
  auto host = MakeHost();
  ASSERT_EQ(CutEngineRender2(overlay, host.get()), 0);
  CutEngineSetMsgCallback(&Messages::Callback);
  EXPECT_EQ(CutEngineRenderGetDuration(), 3 * kSecond);
  QWidget* view = ViewIn(host.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(SpinUntil(kHangMs, [] { return CutEngineRenderGetCurrent() >= 300000; }));
  Hover(view, 100, 100);  // inside: move
  Press(view, 100, 100);
  DragTo(view, 130, 90);
  ASSERT_EQ(Messages::Count(1004), 1);
  EXPECT_EQ(Messages::All().back().argument, overlay);
  int x, y, w, h;
  ASSERT_EQ(CutEngine_GetShowRect(overlay, &x, &y, &w, &h), 0);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 150);
}

// The silent clock pulls the sound as a device would: the same ticks, and the
// end after the timeline's length (a clock can only be late on a loaded
// machine, never early: the bound below cannot fail for load).
TEST_F(Player, WithoutASoundDeviceTheSilentClockKeepsRealTime) {
  UseSoundDriver("no-such-driver", dir);
  ASSERT_GT(AddMedia("red.mp4", 0, 3 * kSecond, 0), 0);
  auto host = MakeHost();
  const auto started = Clock::now();
  PlayProject(host.get());
  ASSERT_NE(g_TimeLineRender, nullptr);
  ASSERT_NE(g_TimeLineRender->audioOutput(), nullptr);
  EXPECT_TRUE(g_TimeLineRender->audioOutput()->SilentClock());
  ASSERT_TRUE(Messages::WaitFor(1002, kHangMs));
  const double seconds = std::chrono::duration<double>(Messages::All().front().when - started).count();
  EXPECT_GE(seconds, 2.7) << "the silent clock ran ahead of real time";
  EXPECT_EQ(g_TimeLineRender->frameIndex(), 3 * kTicksPerSecond);
  EXPECT_EQ(g_TimeLineRender->stats().ticks.load(), 3 * kTicksPerSecond + 1);
  EXPECT_NE(Messages::All().front().thread, std::this_thread::get_id()) << "the end comes from the clock's thread";
}

// A decoder child that dies leaves the clock running: black pictures and
// silence, no hang, and pause stops the time.
TEST_F(Player, DeadDecoderDoesNotStopTheClock) {
  ASSERT_GT(AddMedia("red.mp4", 0, 4 * kSecond, 0), 0);
  auto host = MakeHost();
  PlayProject(host.get());
  ASSERT_TRUE(testsupport::WaitUntil(kHangMs, [] { return !ChildrenNamed("ffdec").empty(); }));
  for (pid_t child : ChildrenNamed("ffdec")) ::kill(child, SIGKILL);
  const int64_t killedAt = CutEngineRenderGetCurrent();
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return CutEngineRenderGetCurrent() >= killedAt + 500000; }));
  EXPECT_EQ(CutEngineRenderPause(), 0);
  const int64_t pausedAt = CutEngineRenderGetCurrent();
  Spin(300);
  EXPECT_EQ(CutEngineRenderGetCurrent(), pausedAt);
}

TEST_F(Player, StartsThatCannotPlayLeaveNoPlayer) {
  auto host = MakeHost();
  // No project.
  EXPECT_EQ(CutEngineRender(0, host.get(), nullptr), -1);
  EXPECT_EQ(CutEngineRenderGetCurrent(), -1);
  EXPECT_EQ(CutEngineRenderPause(), -1);
  EXPECT_EQ(CutEngineRenderGetVolume(), -1);
  ASSERT_GT(AddMedia("red.mp4", 0, 2 * kSecond, 0), 0);
  // At the end, without a host, an unknown item.
  EXPECT_EQ(CutEngineRender(2 * kSecond, host.get(), nullptr), -1);
  EXPECT_EQ(CutEngineRenderGetDuration(), -1);
  EXPECT_EQ(CutEngineRender(0, nullptr, nullptr), -1);
  EXPECT_EQ(CutEngineRender(-5, host.get(), nullptr), -1);
  EXPECT_EQ(CutEngineRender_Item(9999, 0, host.get(), nullptr), -1);
  EXPECT_EQ(CutEngineRender2(9999, host.get()), -1);
  EXPECT_EQ(CutEngine_Play(nullptr, nullptr, host.get(), 0), -1);
  EXPECT_EQ(ViewIn(host.get()), nullptr);
  EXPECT_EQ(CutEngineRender_Item3(), 0);
  // An end of 0 plays to the project's end; volume is stored clamped.
  ASSERT_EQ(CutEngineRender3(0, 0, host.get(), nullptr), 0);
  EXPECT_EQ(CutEngineRenderGetDuration(), 2 * kSecond);
  EXPECT_EQ(CutEngineRenderSetVolume(150), 0);
  EXPECT_EQ(CutEngineRenderGetVolume(), 100);
  EXPECT_EQ(CutEngineRenderSetVolume(-3), 0);
  EXPECT_EQ(CutEngineRenderGetVolume(), 0);
  ASSERT_EQ(CutEngineRender3(500000, 1500000, host.get(), nullptr), 0);
  EXPECT_EQ(CutEngineRenderGetDuration(), 1500000);
  EXPECT_EQ(CutEngineRenderGetCurrent(), PreviewTickTime(kTicksPerSecond / 2 + 1)) << "the start's first tick";
  // The crop edit plays to the project's end, or to the item's end.
  const int first = CutEngine_GetTimelineItemIDByIndex(0, 0);
  ASSERT_GT(AddMedia("blue.mp4", 2 * kSecond, 3 * kSecond, 0), 0);
  ASSERT_EQ(CutEngineRender_Item(first, 0, host.get(), nullptr), 0);
  EXPECT_EQ(CutEngineRenderGetDuration(), 3 * kSecond);
  ASSERT_EQ(CutEngineRender_Item2(first, 0, host.get(), nullptr), 0);
  EXPECT_EQ(CutEngineRenderGetDuration(), 2 * kSecond);
  // Paused twice, resumed twice: each answers 0.
  EXPECT_EQ(CutEngineRenderPause(), 0);
  EXPECT_EQ(CutEngineRenderPause(), 0);
  EXPECT_EQ(CutEngineRenderResume(), 0);
  EXPECT_EQ(CutEngineRenderResume(), 0);
}

TEST_F(Player, SingleFilePlaysAndAZeroLengthFileEndsAtOnce) {
  auto host = MakeHost();
  DECODER_INFO info = Probe("red.mp4");
  ASSERT_EQ(CutEngine_Play(testsupport::Fixture("red.mp4").c_str(), &info, host.get(), 0), 0);
  CutEngineSetMsgCallback(&Messages::Callback);
  EXPECT_EQ(CutEngineRenderGetDuration(), info.m_Duration);
  ASSERT_NE(ViewIn(host.get()), nullptr);
  EXPECT_TRUE(SpinUntil(kHangMs, [] { return CutEngineRenderGetCurrent() >= 500000; }));
  // A new start replaces the player; a file of no length starts and its first
  // tick already finds the end (no callback is registered yet).
  info.m_Duration = 0;
  ASSERT_EQ(CutEngine_Play(testsupport::Fixture("red.mp4").c_str(), &info, host.get(), 0), 0);
  Spin(300);
  EXPECT_EQ(CutEngineRenderGetCurrent(), 0);
  EXPECT_EQ(Messages::Count(1002), 0);
}

// Starting and aborting many previews leaves no descriptor, thread, child or
// shared-memory block behind: 200 rounds over a still picture on the silent
// clock (views, threads, the output), then rounds over a clip with the disk
// sound device (decoder children, blocks, the device). The disk device takes
// about 0.2 s to close, hence the split.
TEST_F(Player, RepeatedStartsAndAbortsLeakNothing) {
  auto host = MakeHost();
  auto rounds = [&](int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(CutEngineRender(0, host.get(), nullptr), 0) << i;
      CutEngineSetMsgCallback(&Messages::Callback);
      CutEngineAbort();
      QApplication::processEvents();
    }
  };
  // One round of each first, so that lazily made process-wide things exist.
  ASSERT_GT(AddMedia("red.mp4", 0, 3 * kSecond, 0), 0);
  rounds(1);
  CutEngineDestory();
  UseSoundDriver("no-such-driver", dir);
  ASSERT_GT(AddMedia("picture.png", 0, 3 * kSecond, 0, 1), 0);
  rounds(1);
  Messages::Clear();
  const int fds = OpenDescriptors(), threads = Threads();

  rounds(200);
  EXPECT_EQ(Messages::Count(1002), 200);
  CutEngineDestory();
  EXPECT_TRUE(testsupport::WaitUntil(kHangMs, [&] { return Threads() <= threads; })) << Threads() << " > " << threads;
  EXPECT_LE(OpenDescriptors(), fds);

  UseSoundDriver("disk", dir);
  ASSERT_GT(AddMedia("red.mp4", 0, 3 * kSecond, 0), 0);
  rounds(20);
  CutEngineDestory();
  ASSERT_TRUE(testsupport::WaitUntil(kHangMs, [] { return ChildrenNamed("ffdec").empty(); }));
  EXPECT_TRUE(OwnSharedBlocks().empty());
  EXPECT_TRUE(testsupport::WaitUntil(kHangMs, [&] { return Threads() <= threads; })) << Threads() << " > " << threads;
  EXPECT_LE(OpenDescriptors(), fds);
}

}  // namespace
