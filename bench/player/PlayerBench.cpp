// Preview timing: two clips in a transition on the main track, an overlay
// clip and a caption, played at preview size with the sound device as the
// clock for 30 s. Reports the share of ticks whose picture was shown before
// the next tick, and how long the sound callback and the ticks took, with
// the ticks that start a decoder (and the one after) measured apart.
//
// Usage: player_bench [work folder]   (default: a fresh folder under /tmp)
// The sound device is SDL's default; SDL_AUDIODRIVER=disk keeps real time
// without a sound card.
#include <QApplication>
#include <QWidget>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PreviewPlayer.h"
#include "TimeLineRender.h"
#include "cutengine/CutEngine.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kSecond = 1000000;

bool Run(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
  pid_t pid = 0;
  const int err = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakeClip(const std::string& path, const std::string& source, int frequency) {
  if (std::filesystem::exists(path)) return true;
  return Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source + "=size=640x360:rate=25:duration=40",
              "-f", "lavfi", "-i", "sine=frequency=" + std::to_string(frequency) + ":sample_rate=44100:duration=40",
              "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac", "-shortest",
              path});
}

int AddClip(const std::string& path, int64_t start, int64_t end, int line) {
  DECODER_INFO info{};
  if (CutEngine_GetMediaInfo(path.c_str(), "", &info) != 0) return -1;
  return CutEngine_AddVideo(path.c_str(), &info, 0, start, end, line, 0);
}

void Spin(int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double Ms(int64_t ns) { return ns / 1e6; }

// What SDL's disk driver recorded (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE):
// the silence before the first sound and the longest silence between sounds,
// in ms of 22050 Hz 16-bit stereo. False without a record.
bool SoundGaps(double* leadMs, double* longestMs) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const char* file = std::getenv("SDL_DISKAUDIOFILE");
  if (driver == nullptr || std::string(driver) != "disk" || file == nullptr) return false;
  std::FILE* in = std::fopen(file, "rb");
  if (in == nullptr) return false;
  std::vector<int16_t> samples;
  int16_t frame[2];
  while (std::fread(frame, sizeof frame, 1, in) == 1) samples.insert(samples.end(), frame, frame + 2);
  std::fclose(in);
  size_t first = 0, run = 0, longest = 0;
  bool any = false;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    const bool loud = std::abs(samples[i]) > 200 || std::abs(samples[i + 1]) > 200;
    if (!loud) {
      ++run;
      continue;
    }
    if (!any) first = i / 2;
    else longest = std::max(longest, run);
    any = true;
    run = 0;
  }
  *leadMs = first / 22.05;
  *longestMs = longest / 22.05;
  return any;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::string folder;
  if (argc > 1) {
    folder = argv[1];
  } else {
    char pattern[] = "/tmp/player-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    folder = pattern;
  }
  std::filesystem::create_directories(folder);
  const std::string a = folder + "/a.mp4", b = folder + "/b.mp4", c = folder + "/c.mp4";
  std::printf("making 40 s clips in %s\n", folder.c_str());
  if (!MakeClip(a, "testsrc2", 440) || !MakeClip(b, "smptebars", 550) || !MakeClip(c, "testsrc", 660)) {
    std::fprintf(stderr, "cannot make the clips with the ffmpeg tool\n");
    return 1;
  }

  // Main: A and B over each other with a transition the whole time; overlay
  // C from 2 s (started by the sound callback's tick); a caption throughout.
  const int64_t end = 35 * kSecond;
  if (AddClip(a, 0, end, 0) <= 0 || AddClip(b, 0, end, 0) <= 0 || CutEngine_AddTranition(90010, 0, end) <= 0) {
    std::fprintf(stderr, "cannot build the timeline\n");
    return 1;
  }
  const int overlay = AddClip(c, 2 * kSecond, end, 1);
  const int caption = CutEngine_AddSubTitleItem(99000, 0, end);
  if (overlay <= 0 || caption <= 0) return 1;
  CutEngine_SetShowRect(overlay, 220, 20, 160, 90);
  CutEngine_setSubtitleEffectText(caption, "Preview timing");

  QWidget host;
  host.resize(406, 258);
  host.show();
  const auto started = Clock::now();
  if (CutEngineRender(0, &host, nullptr) != 0 || g_TimeLineRender == nullptr) {
    std::fprintf(stderr, "the preview does not start\n");
    return 1;
  }
  const double startMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  CTimeLineRender& player = *g_TimeLineRender;
  AudioRender& audio = *player.audioOutput();
  const auto& stats = player.stats();

  // The first 3 s: every item becomes active (the overlay at 2 s).
  while (CutEngineRenderGetCurrent() < 3 * kSecond) Spin(10);
  const int64_t ticks0 = stats.ticks.load(), late0 = stats.latePictures.load();
  const int64_t activationNs = stats.longestActivatingTickNs.load();
  const int64_t warmCallbackNs = audio.LongestCallbackNs();
  audio.ResetLongestCallback();
  player.ResetLongestTick();
  const auto measured = Clock::now();
  while (CutEngineRenderGetCurrent() < 33 * kSecond) Spin(10);
  const double wall = std::chrono::duration<double>(Clock::now() - measured).count();
  const int64_t ticks = stats.ticks.load() - ticks0, late = stats.latePictures.load() - late0;

  std::printf("sound device: %s, device buffer %d bytes\n", audio.SilentClock() ? "silent clock" : "SDL device",
              audio.DeviceBufferBytes());
  std::printf("start (first tick on the caller, activating A, B and the caption): %.1f ms\n", startMs);
  std::printf("activation ticks (decoder started, and the tick after): longest %.1f ms\n", Ms(activationNs));
  std::printf("longest sound callback in the first 3 s (activations included): %.1f ms\n", Ms(warmCallbackNs));
  std::printf("30 s of timeline in %.2f s of wall time, %lld ticks\n", wall, static_cast<long long>(ticks));
  std::printf("pictures on time: %.2f %% (%lld late)\n", ticks > 0 ? 100.0 * (ticks - late) / ticks : 0.0,
              static_cast<long long>(late));
  std::printf("longest tick: %.1f ms; longest sound callback: %.1f ms (target below 20 ms)\n",
              Ms(stats.longestTickNs.load()), Ms(audio.LongestCallbackNs()));
  std::printf("longest parts of a tick: mixing %.1f ms, advancing the tracks %.1f ms\n",
              Ms(stats.longestMixNs.load()), Ms(stats.longestAdvanceNs.load()));
  // Stopping is what a window does when a person stops the preview or
  // selects something else; the player goes with the next start, a person's
  // next action later (half a second here).
  const auto stopping = Clock::now();
  CutEngineAbort();
  const double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - stopping).count();
  Spin(500);
  const auto closing = Clock::now();
  CutEngineDestory();  // closes the device: a disk record is complete
  const double closeMs = std::chrono::duration<double, std::milli>(Clock::now() - closing).count();
  std::printf("stopping the preview, on the caller: %.1f ms; ending the player 0.5 s later: %.1f ms\n", stopMs,
              closeMs);
  double leadMs = 0, gapMs = 0;
  if (SoundGaps(&leadMs, &gapMs))
    std::printf("sound recorded: %.1f ms of silence before the first sound, longest silence after it %.1f ms\n",
                leadMs, gapMs);
  return 0;
}
