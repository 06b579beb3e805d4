// Speed and memory of a real export: three 10 s 1280x720 25 fps clips with
// sound, one crossfade, a brightness effect and a caption, exported to
// H.264 (libx264 at its default preset, medium) and AAC at 1280x720. The
// floor is libx264 alone encoding as many 1280x720 frames through the ffmpeg
// tool; the export should run at no less than 70 % of that speed.
//
// Usage: export_bench [work folder [--clips-only | --export-only | --probes]]
//   (default folder: a fresh one under /tmp, removed after). --clips-only
//   makes the clips and stops; --export-only leaves out the encoder-alone
//   runs (the side-by-side benchmark measures its own floor); --probes times
//   ten rounds of probing the three clips with a thumbnail each and stops.
#include <QGuiApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ExportRun.h"
#include "FxBank.h"
#include "cutengine/ConvertOpts.h"
#include "cutengine/CutEngine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int64_t kSecond = 1000000;
constexpr int kFrames = 29 * 25;  // three 10 s clips overlapping by 1 s

bool MakeClip(const std::string& path, const char* source, int frequency) {
  if (std::filesystem::exists(path)) return true;
  return exportrun::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
              std::string(source) + "=size=1280x720:rate=25:duration=10", "-f", "lavfi", "-i",
              "sine=frequency=" + std::to_string(frequency) + ":sample_rate=44100:duration=10", "-c:v", "libx264",
              "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac", "-shortest", path});
}

int AddClip(const std::string& path, int64_t start, int64_t end) {
  DECODER_INFO info{};
  if (CutEngine_GetMediaInfo(path.c_str(), "", &info) != 0) return -1;
  return CutEngine_AddVideo(path.c_str(), &info, 0, start, end, 0, 0);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds(const rusage& r) {
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);  // captions are drawn with the GUI toolkit

  std::string folder;
  if (argc > 1) {
    folder = argv[1];
  } else {
    char pattern[] = "/tmp/export-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    folder = pattern;
  }
  const std::string mode = argc > 2 ? argv[2] : "";
  std::filesystem::create_directories(folder);
  const std::string clips[3] = {folder + "/a.mp4", folder + "/b.mp4", folder + "/c.mp4"};
  const char* sources[3] = {"testsrc2", "testsrc", "smptehdbars"};
  std::printf("making the clips in %s\n", folder.c_str());
  for (int i = 0; i < 3; ++i) {
    if (!MakeClip(clips[i], sources[i], 440 + 110 * i)) {
      std::fprintf(stderr, "cannot make %s with the ffmpeg tool\n", clips[i].c_str());
      return 1;
    }
  }

  if (mode == "--clips-only") return 0;
  if (mode == "--probes") {
    constexpr int kRounds = 10;
    const std::string thumbnail = folder + "/thumbnail.bmp";
    const auto begin = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
      for (const std::string& clip : clips) {
        DECODER_INFO info{};
        if (CutEngine_GetMediaInfo(clip.c_str(), thumbnail.c_str(), &info) != 0) return 1;
      }
    }
    std::printf("probe_seconds %.4f (one probe with a thumbnail, mean of %d)\n",
                Seconds(Clock::now() - begin) / (3 * kRounds), 3 * kRounds);
    return 0;
  }

  // A 0-10 s, B 10-20 s with a brightness effect, C 19-29 s crossfading from
  // B over the last second of B; a caption over the first 5 s.
  int a = AddClip(clips[0], 0, 10 * kSecond);
  int b = AddClip(clips[1], 10 * kSecond, 20 * kSecond);
  int c = AddClip(clips[2], 19 * kSecond, 29 * kSecond);
  if (a <= 0 || b <= 0 || c <= 0) {
    std::fprintf(stderr, "cannot build the timeline\n");
    return 1;
  }
  int brightness = CutEngine_AddEffect(b, 1013, 10 * kSecond, 20 * kSecond);
  EffectArgs args{{40, 0, 0, 0, 0, 0}};
  if (brightness <= 0 || CutEngine_SetEffectArgs(b, brightness, &args) != 0 ||
      CutEngine_AddTranition(90030, 19 * kSecond, 20 * kSecond) <= 0) {
    std::fprintf(stderr, "cannot add the effect or the crossfade\n");
    return 1;
  }
  int caption = CutEngine_AddSubTitleItem(99000, 0, 5 * kSecond);
  CutEngine_setSubtitleEffectText(caption, "CutDesk export benchmark");

  const std::string out = folder + "/export.mp4";
  std::filesystem::remove(out);
  ConvertOpts options = exportrun::Options(out, "mp4", "libx264", "aac", kWidth, kHeight);
  options.settings.audioBitRate = 128000;

  rusage before{};
  ::getrusage(RUSAGE_CHILDREN, &before);
  const auto start = Clock::now();
  const int endArgument = exportrun::ExportAndWait(options);
  if (endArgument == -1000) {
    std::fprintf(stderr, "the export did not start\n");
    return 1;
  }
  const double exportSeconds = Seconds(Clock::now() - start);
  rusage self{}, children{};
  ::getrusage(RUSAGE_SELF, &self);
  ::getrusage(RUSAGE_CHILDREN, &children);
  CutEngineDestory();
  if (mode == "--export-only") {
    std::printf("export_seconds %.3f frames %d end %d\n", exportSeconds, kFrames, endArgument);
    return 0;
  }

  // The floor: libx264 alone on as many frames of the same size, handed over
  // as 32-bit pixels like the engine's (so the tool converts them to 4:2:0
  // as "ffenc" does), and for reference already in 4:2:0.
  auto encodeAlone = [&](const char* source, bool* ok) {
    const auto begin = Clock::now();
    *ok = exportrun::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v",
               std::to_string(kFrames), "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "medium", "-f", "mp4",
               folder + "/floor.mp4"});
    return Seconds(Clock::now() - begin);
  };
  bool floorOk = false, yuvOk = false;
  const double floorSeconds = encodeAlone("testsrc2=size=1280x720:rate=25,format=bgra", &floorOk);
  const double yuvSeconds = encodeAlone("testsrc2=size=1280x720:rate=25", &yuvOk);

  const double exportFps = kFrames / exportSeconds;
  const double floorFps = kFrames / floorSeconds;
  std::printf("export: %d frames 1280x720 in %.2f s = %.1f frames/s (end argument %d)\n", kFrames, exportSeconds,
              exportFps, endArgument);
  std::printf("libx264 alone from 32-bit pixels: %.2f s = %.1f frames/s%s\n", floorSeconds, floorFps,
              floorOk ? "" : " (failed)");
  std::printf("libx264 alone from 4:2:0 pictures: %.2f s = %.1f frames/s%s\n", yuvSeconds, kFrames / yuvSeconds,
              yuvOk ? "" : " (failed)");
  std::printf("export speed / encoder-alone speed: %.0f %% (target >= 70 %%)\n", 100.0 * exportFps / floorFps);
  std::printf("encoder's share of the export's wall time: %.0f %%\n", 100.0 * floorSeconds / exportSeconds);
  std::printf("cpu: engine %.1f s, helpers (ffdec + ffenc) %.1f s\n", CpuSeconds(self),
              CpuSeconds(children) - CpuSeconds(before));
  std::printf("peak memory: engine %.0f MB, largest helper %.0f MB (target < 600 MB)\n", self.ru_maxrss / 1024.0,
              children.ru_maxrss / 1024.0);
  if (argc <= 1) std::filesystem::remove_all(folder);
  return 0;
}
