// The sound output and the player's audio clock: SDL's disk driver (which
// keeps real time and records what was played) and the silent clock used
// when no device opens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioOut.h"
#include "AudioRender.h"
#include "TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Chooses SDL's driver for the next open: "disk" records into `file`.
void UseDriver(const char* driver, const std::string& file = {}) {
  ::setenv("SDL_AUDIODRIVER", driver, 1);
  if (!file.empty()) ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

struct Counting {
  std::atomic<int> calls{0};
  std::atomic<int> inside{0};
  int sleepMs = 0;
  static void Fill(void* user, uint8_t* buffer, int bytes) {
    auto* self = static_cast<Counting*>(user);
    self->inside = 1;
    std::memset(buffer, 0, static_cast<size_t>(bytes));
    ++self->calls;
    if (self->sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(self->sleepMs));
    self->inside = 0;
  }
};

struct OutputCase {
  const char* driver;
  bool silentClock;
};

class AudioOutTest : public ::testing::TestWithParam<OutputCase> {
 protected:
  testsupport::TempDir dir;
};

// 22050 Hz with 2048-frame buffers: 10.77 buffers a second, never more (a
// loaded machine makes an output late, never early, so the bound below holds
// under any load).
TEST_P(AudioOutTest, PullsAtRealTimePaceAndStopsAtClose) {
  UseDriver(GetParam().driver, dir.File("out.raw"));
  Counting counting;
  audioout::AudioOut out;
  audioout::Format format;
  ASSERT_EQ(out.Open(format, &Counting::Fill, &counting), 0);
  EXPECT_EQ(out.IsSilentClock(), GetParam().silentClock);
  EXPECT_EQ(out.BufferBytes(), 8192);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(counting.calls.load(), 0) << "pulls only after Start";
  const auto started = Clock::now();
  out.Start();
  ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return counting.calls.load() >= 14; }));
  const int calls = counting.calls.load();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_LE(calls, seconds * 22050 / 2048 + 2) << "pulled ahead of real time";
  out.Close();
  const int after = counting.calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(counting.calls.load(), after);
}

TEST_P(AudioOutTest, CloseWaitsForTheCallbackInProgress) {
  UseDriver(GetParam().driver, dir.File("out.raw"));
  Counting counting;
  counting.sleepMs = 120;
  audioout::AudioOut out;
  ASSERT_EQ(out.Open(audioout::Format{}, &Counting::Fill, &counting), 0);
  out.Start();
  ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return counting.inside.load() == 1; }));
  out.Close();
  EXPECT_EQ(counting.inside.load(), 0);
  EXPECT_FALSE(out.IsOpen());
}

// The threads of this process whose name starts with `prefix` (SDL names
// its device thread "SDLAudioP<n>").
int ThreadsNamed(const std::string& prefix) {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    if (testsupport::ReadFile(task.path().string() + "/comm").rfind(prefix, 0) == 0) ++count;
  return count;
}

// A suspended output pulls nothing and holds no device (its thread is gone);
// Start takes the same output again and it pulls on.
TEST_P(AudioOutTest, SuspendLetsTheOutputGoAndStartTakesItAgain) {
  UseDriver(GetParam().driver, dir.File("out.raw"));
  Counting counting;
  audioout::AudioOut out;
  ASSERT_EQ(out.Open(audioout::Format{}, &Counting::Fill, &counting), 0);
  out.Start();
  ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return counting.calls.load() >= 2; }));
  EXPECT_EQ(ThreadsNamed("SDLAudio") > 0, !GetParam().silentClock);
  out.Suspend();
  EXPECT_TRUE(out.IsSuspended());
  EXPECT_TRUE(out.IsOpen());
  EXPECT_EQ(counting.inside.load(), 0) << "no callback in progress";
  const int suspendedAt = counting.calls.load();
  // The device is closed in the background, after SDL's drain wait.
  EXPECT_TRUE(testsupport::WaitUntil(30000, [] { return ThreadsNamed("SDLAudio") == 0; })) << "the device is let go";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(counting.calls.load(), suspendedAt) << "nothing pulls while suspended";
  out.Start();
  EXPECT_FALSE(out.IsSuspended());
  EXPECT_EQ(out.IsSilentClock(), GetParam().silentClock);
  EXPECT_TRUE(testsupport::WaitUntil(30000, [&] { return counting.calls.load() >= suspendedAt + 2; }));
  out.Close();
  EXPECT_FALSE(out.IsOpen());
  EXPECT_FALSE(out.IsSuspended());
}

// A suspended device is closed in the background. Suspending while a
// callback is in progress waits for it to return, and no callback runs again;
// taking the output again, closing it, or opening it anew (a new player)
// right after waits for the background close first.
TEST_P(AudioOutTest, SuspendStartAndCloseInQuickSuccession) {
  UseDriver(GetParam().driver, dir.File("out.raw"));
  Counting counting;
  counting.sleepMs = 30;
  audioout::AudioOut out;
  ASSERT_EQ(out.Open(audioout::Format{}, &Counting::Fill, &counting), 0);
  for (int round = 0; round < 6; ++round) {
    out.Start();
    ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return counting.inside.load() == 1; })) << "round " << round;
    out.Suspend();
    EXPECT_EQ(counting.inside.load(), 0) << "round " << round;
    const int suspendedAt = counting.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(counting.calls.load(), suspendedAt) << "round " << round;
  }
  out.Close();
  const int closedAt = counting.calls.load();
  EXPECT_TRUE(testsupport::WaitUntil(30000, [] { return ThreadsNamed("SDLAudio") == 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(counting.calls.load(), closedAt);

  ASSERT_EQ(out.Open(audioout::Format{}, &Counting::Fill, &counting), 0);
  out.Start();
  EXPECT_TRUE(testsupport::WaitUntil(30000, [&] { return counting.calls.load() > closedAt; }));
  out.Suspend();
  ASSERT_EQ(out.Open(audioout::Format{}, &Counting::Fill, &counting), 0);  // while the device closes
  EXPECT_EQ(out.IsSilentClock(), GetParam().silentClock);
  out.Close();
  EXPECT_TRUE(testsupport::WaitUntil(30000, [] { return ThreadsNamed("SDLAudio") == 0; }));
}

// One output opens and plays while another's suspended device is still
// being closed in the background.
TEST_P(AudioOutTest, AnotherOutputOpensWhileADeviceCloses) {
  UseDriver(GetParam().driver, dir.File("out.raw"));
  Counting first, second;
  audioout::AudioOut a, b;
  ASSERT_EQ(a.Open(audioout::Format{}, &Counting::Fill, &first), 0);
  a.Start();
  ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return first.calls.load() >= 1; }));
  a.Suspend();
  ASSERT_EQ(b.Open(audioout::Format{}, &Counting::Fill, &second), 0);
  EXPECT_EQ(b.IsSilentClock(), GetParam().silentClock);
  b.Start();
  EXPECT_TRUE(testsupport::WaitUntil(30000, [&] { return second.calls.load() >= 2; }));
  const int firstAt = first.calls.load();
  a.Close();
  b.Close();
  EXPECT_EQ(first.calls.load(), firstAt);
  EXPECT_TRUE(testsupport::WaitUntil(30000, [] { return ThreadsNamed("SDLAudio") == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioOutTest,
                         ::testing::Values(OutputCase{"disk", false}, OutputCase{"no-such-driver", true}),
                         [](const auto& info) { return info.param.silentClock ? "SilentClock" : "DiskDevice"; });

TEST(AudioOutTest, RefusesFormatsItCannotServe) {
  Counting counting;
  audioout::AudioOut out;
  audioout::Format eightBit;
  eightBit.bitsPerSample = 8;
  EXPECT_EQ(out.Open(eightBit, &Counting::Fill, &counting), -1);
  EXPECT_EQ(out.Open(audioout::Format{}, nullptr, &counting), -1);
  audioout::Format noRate;
  noRate.sampleRate = 0;
  EXPECT_EQ(out.Open(noRate, &Counting::Fill, &counting), -1);
  EXPECT_FALSE(out.IsOpen());
}

// A stand-in for the player: each tick queues a chunk whose bytes all carry
// the chunk's number, until `lastChunk`; then it reports the end.
struct FakePlayer {
  explicit FakePlayer(int chunkBytes = 8820) : chunk(static_cast<size_t>(chunkBytes)) {}
  AudioRender* audio = nullptr;
  std::atomic<int> ticks{0};
  int lastChunk = 1000;
  std::vector<uint8_t> chunk;
  // The device callbacks finished when the end was found.
  std::atomic<int64_t> callbacksAtEnd{-1};
  // The device callbacks finished when each tick ran.
  std::mutex lock;
  std::vector<int64_t> callbacksAtTick;
  static int Tick(void* owner) {
    auto* self = static_cast<FakePlayer*>(owner);
    const int n = self->ticks.load();
    if (n > self->lastChunk) {
      if (self->callbacksAtEnd.load() < 0) self->callbacksAtEnd.store(self->audio->Callbacks());
      return -1;
    }
    {
      std::lock_guard<std::mutex> hold(self->lock);
      self->callbacksAtTick.push_back(self->audio->Callbacks());
    }
    std::fill(self->chunk.begin(), self->chunk.end(), static_cast<uint8_t>(n + 1));
    self->audio->PlayWave(self->chunk.data(), n, static_cast<int>(self->chunk.size()));
    ++self->ticks;
    return 0;
  }
};

TEST(AudioRenderTest, TicksEveryChunkAndTheDeviceRecordsTheChunksInOrder) {
  testsupport::TempDir dir;
  const std::string file = dir.File("sound.raw");
  UseDriver("disk", file);
  FakePlayer player;
  player.lastChunk = 7;
  int64_t buffer = 0;
  {
    AudioRender audio(&FakePlayer::Tick, &player);
    player.audio = &audio;
    ASSERT_EQ(audio.AudioRenderInit(22050, 2, 16, 2205), 0);
    EXPECT_FALSE(audio.SilentClock());
    EXPECT_EQ(audio.ChunkCapacity(), 8820);
    ASSERT_EQ(FakePlayer::Tick(&player), 0);  // the first tick runs on the caller's thread
    EXPECT_TRUE(audio.Playing());
    ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return !audio.Playing(); }));
    EXPECT_EQ(player.ticks.load(), 8);
    buffer = audio.DeviceBufferBytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(player.ticks.load(), 8) << "no tick after the end";
  }
  // The device may play some silence before the first chunk when its first
  // buffer comes before the first tick (a loaded machine).
  const std::string played = testsupport::ReadFile(file);
  const size_t lead = played.find_first_not_of('\0');
  ASSERT_NE(lead, std::string::npos);
  const std::string recorded = played.substr(lead);
  ASSERT_GE(recorded.size(), 8u * 8820);
  for (size_t i = 0; i < 8u * 8820; ++i) ASSERT_EQ(uint8_t(recorded[i]), i / 8820 + 1) << "byte " << i;
  for (size_t i = 8u * 8820; i < recorded.size(); ++i) ASSERT_EQ(recorded[i], 0) << "byte " << i;
  // The device is the clock: each tick came when the chunk before it was
  // used up, so the end was found by a callback before the device had taken
  // more than the lead and the eight chunks (exactly those, with a device
  // buffer of one chunk: the end is found by the callback after the one
  // that took the eighth). (Not an exact callback: the driver may write part
  // of the lead itself, outside the callbacks.)
  ASSERT_EQ(buffer, 8820);
  const int64_t taken = static_cast<int64_t>(lead) + 8 * 8820;
  EXPECT_LE(player.callbacksAtEnd.load() * buffer, taken);
}

TEST(AudioRenderTest, PauseGivesSilenceWithoutTicksAndResumeGoesOn) {
  UseDriver("no-such-driver");
  FakePlayer player;
  AudioRender audio(&FakePlayer::Tick, &player);
  player.audio = &audio;
  ASSERT_EQ(audio.AudioRenderInit(22050, 2, 16, 2205), 0);
  EXPECT_TRUE(audio.SilentClock());
  FakePlayer::Tick(&player);
  ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return player.ticks.load() >= 3; }));
  audio.Pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int paused = player.ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(player.ticks.load(), paused);
  audio.Resume();
  EXPECT_TRUE(testsupport::WaitUntil(30000, [&] { return player.ticks.load() >= paused + 3; }));
}

// The player's tick of 1/30 s (735 sample frames): the device takes one
// chunk a callback, so every tick after the first (the caller's) runs in a
// callback of its own, never two in one, and the end is found by the callback
// after the one that took the last chunk.
TEST(AudioRenderTest, EachCallbackTakesOneTick) {
  for (const OutputCase output : {OutputCase{"disk", false}, OutputCase{"no-such-driver", true}}) {
    SCOPED_TRACE(output.driver);
    testsupport::TempDir dir;
    UseDriver(output.driver, dir.File("sound.raw"));
    FakePlayer player(2940);
    player.lastChunk = 44;
    AudioRender audio(&FakePlayer::Tick, &player);
    player.audio = &audio;
    ASSERT_EQ(audio.AudioRenderInit(22050, 2, 16, 735), 0);
    EXPECT_EQ(audio.SilentClock(), output.silentClock);
    EXPECT_EQ(audio.ChunkCapacity(), 2940);
    EXPECT_EQ(audio.DeviceBufferBytes(), 2940);
    ASSERT_EQ(FakePlayer::Tick(&player), 0);
    ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return !audio.Playing(); }));
    ASSERT_EQ(player.ticks.load(), 45);
    std::lock_guard<std::mutex> hold(player.lock);
    ASSERT_EQ(player.callbacksAtTick.size(), 45u);
    for (size_t i = 2; i < player.callbacksAtTick.size(); ++i)
      EXPECT_EQ(player.callbacksAtTick[i], player.callbacksAtTick[i - 1] + 1) << "tick " << i;
    EXPECT_EQ(player.callbacksAtEnd.load(), player.callbacksAtTick.back() + 1);
  }
}

TEST(AudioRenderTest, RefusesATickItCannotServe) {
  FakePlayer player;
  for (int frames : {0, -735, 65536}) {
    AudioRender audio(&FakePlayer::Tick, &player);
    EXPECT_EQ(audio.AudioRenderInit(22050, 2, 16, frames), -1) << frames;
  }
}

TEST(AudioRenderTest, VolumeIsStoredClamped) {
  FakePlayer player;
  AudioRender audio(&FakePlayer::Tick, &player);
  EXPECT_EQ(audio.GetVolume(), 0);
  for (auto [in, out] : std::vector<std::pair<int, int>>{{150, 100}, {-3, 0}, {42, 42}, {100, 100}}) {
    audio.SetVolume(in);
    EXPECT_EQ(audio.GetVolume(), out) << in;
  }
}

// Opening the sound leaves the process's signal handling as it was: SIGTERM
// and SIGINT still end it (or reach the application's own handler).
TEST(AudioOutSignals, OpeningTheSoundKeepsTheSignalHandling) {
  testsupport::TempDir dir;
  UseDriver("disk", dir.File("out.raw"));
  Counting counting;
  audioout::AudioOut out;
  ASSERT_EQ(out.Open(audioout::Format{}, &Counting::Fill, &counting), 0);
  out.Start();
  ASSERT_FALSE(out.IsSilentClock());
  for (int signal : {SIGTERM, SIGINT}) {
    struct sigaction action {};
    ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
  }
  out.Close();
}

}  // namespace
