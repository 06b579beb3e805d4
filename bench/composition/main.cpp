// Composes a three-item timeline at the preview size as fast as it goes and
// prints the composed frames per second.
//
// Timeline: two 1280x720 clips with a crossfade between them and one effect
// each, a picture on the overlay line and a caption. Reads wait for their
// decoders (as an export does), so no frame is a black stand-in; frames that
// are black all the same are counted. The composing thread's own processor
// time is printed as well: the rate it would reach if its decoders were
// always ahead.
//
// Composition alone: at every time the frame is composed once more, several
// times over, once the first composition has waited for its pictures; these
// repeats read the decoded pictures in place and measure the composing step
// by itself (resizes, transition, effects, overlay, caption), for the whole
// timeline and for the transition's frames (two clips at once) apart.
//
// Usage: composition_bench [seconds of timeline, default 20] [work folder]
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <vector>

#include "EngineGlobals.h"
#include "TimeLineBase.h"
#include "VideoManager.h"
#include "cutengine/CutEngine.h"

extern char** environ;

namespace {

bool RunTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakeClip(const std::string& path, const char* source, int seconds) {
  if (std::filesystem::exists(path)) return true;
  const std::string duration = std::to_string(seconds);
  return RunTool({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  std::string(source) + "=size=1280x720:rate=25:duration=" + duration, "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=44100:duration=" + duration, "-c:v", "libx264", "-preset",
                  "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
}

int AddClip(const std::string& path, int64_t start, int64_t end, int line, int kind) {
  DECODER_INFO info{};
  if (kind != 1 && CutEngine_GetMediaInfo(path.c_str(), "", &info) != 0) return -1;
  return CutEngine_AddVideo(path.c_str(), &info, 0, start, end, line, kind);
}

// Processor time of the calling thread, in seconds.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool IsBlack(const unsigned char* frame, int bytes) {
  for (int i = 0; i < bytes; i += 4)
    if (frame[i] > 8 || frame[i + 1] > 8 || frame[i + 2] > 8) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
  const std::string dir = argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "cutdesk-bench").string();
  std::filesystem::create_directories(dir);
  const int half = seconds / 2 + 1;
  const std::string a = dir + "/a.mp4", b = dir + "/b.mp4", picture = dir + "/overlay.png";
  if (!MakeClip(a, "testsrc2", half) || !MakeClip(b, "smptehdbars", half) ||
      !(std::filesystem::exists(picture) ||
        RunTool({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "smptebars=size=640x360",
                 "-frames:v", "1", picture}))) {
    std::fprintf(stderr, "could not make the media with the ffmpeg tool\n");
    return 1;
  }

  const int64_t total = seconds * 1000000LL, middle = total / 2;
  int clipA = AddClip(a, 0, middle + 500000, 0, 0);
  int clipB = AddClip(b, middle - 500000, total, 0, 0);
  int overlay = AddClip(picture, 0, total, 1, 1);
  if (clipA < 0 || clipB < 0 || overlay < 0) {
    std::fprintf(stderr, "could not build the timeline\n");
    return 1;
  }
  CutEngine_SetShowRect(overlay, 250, 10, 140, 80);
  CutEngine_AddTranition(90030, middle - 500000, middle + 500000);
  CutEngine_AddEffect(clipA, 1036, 0, 0);  // grey
  CutEngine_AddEffect(clipB, 1031, 0, 0);  // contrast
  int caption = CutEngine_AddSubTitleItem(99000, 0, total);
  CutEngine_setSubtitleEffectText(caption, "Composition benchmark\nsecond line");

  CTimeLineBase composer;
  composer.SetProject(*g_VideoManager);
  if (!composer.Init(1, 10, 22050, 2, 16, 406, 258)) {
    std::fprintf(stderr, "no memory for the frames\n");
    return 1;
  }
  constexpr int kRepeats = 4;
  int frames = 0, black = 0, repeats = 0, transitionRepeats = 0;
  double checking = 0;  // the black check's and the repeats' share, not part of the whole
  double repeating = 0, transitionRepeating = 0;
  const auto begin = std::chrono::steady_clock::now();
  const double cpuBegin = ThreadSeconds();
  for (int64_t t = 0; t < total; t += 100000) {
    composer.currentTime.store(t);
    composer.NextTime();
    composer.ProcessFrame(0);
    composer.ProcessAudio(8820);
    ++frames;
    const double checkBegin = ThreadSeconds();
    black += IsBlack(composer.outputFrame(), composer.frameBytes());
    const auto repeatBegin = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) composer.ProcessFrame(0);
    const double took = Seconds(repeatBegin);
    repeating += took;
    repeats += kRepeats;
    if (t >= middle - 500000 && t < middle + 500000) {
      transitionRepeating += took;
      transitionRepeats += kRepeats;
    }
    checking += ThreadSeconds() - checkBegin;
  }
  const double wall = Seconds(begin) - repeating;
  const double composing = ThreadSeconds() - cpuBegin - checking;
  composer.UnInit();
  CutEngineDestory();

  std::printf("composition at 406x258, 1/10 s frames, %d s of timeline\n", seconds);
  std::printf("frames composed: %d in %.3f s\n", frames, wall);
  std::printf("frames per second: %.1f (%.1fx real time)\n", frames / wall, frames / wall / 10.0);
  std::printf("composing thread's processor time: %.3f ms a frame (%.1f frames per second without waits)\n",
              composing * 1000.0 / frames, frames / composing);
  std::printf("black frames: %d\n", black);
  std::printf("composition alone (pictures decoded): %.3f ms a frame, %.1f frames per second\n",
              repeating * 1000.0 / repeats, repeats / repeating);
  if (transitionRepeats > 0)
    std::printf("composition alone in the transition: %.3f ms a frame, %.1f frames per second\n",
                transitionRepeating * 1000.0 / transitionRepeats, transitionRepeats / transitionRepeating);
  return 0;
}
