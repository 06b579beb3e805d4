// One export of staggered items through the engine's exported functions: on
// the main, overlay and sound lines, ITEMS items of LENGTH seconds, one
// starting every STEP seconds (so that many overlap at every time), and a
// caption beside each; run by many-at-once.py against each build's engine
// (the library is chosen by the loader path; "ffdec" and "ffenc" are found
// beside this program). The export runs until it ends or LIMIT seconds have
// passed, when it is stopped.
//
// Usage: staggered_export_run CLIP MUSIC OUTPUT ITEMS STEP LENGTH LIMIT
// Prints "exported A s of B s in C s (end E)", E the argument of message
// 1001, or "stopped" when the limit came first; exits 0 when the export ran.
#include <QGuiApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExportRun.h"
#include "cutengine/CutEngine.h"

namespace {

int64_t Micros(double seconds) { return std::llround(seconds * 1e6); }

bool BuildTimeline(const std::string& clip, const std::string& music, int items, double step, double length) {
  DECODER_INFO clipInfo{}, musicInfo{};
  if (CutEngine_GetMediaInfo(clip.c_str(), "", &clipInfo) != 0 ||
      CutEngine_GetMediaInfo(music.c_str(), "", &musicInfo) != 0)
    return false;
  for (int n = 0; n < items; ++n) {
    const int64_t start = Micros(n * step), end = start + Micros(length);
    if (CutEngine_AddVideo(clip.c_str(), &clipInfo, 0, start, end, 0, 0) <= 0 ||
        CutEngine_AddVideo(clip.c_str(), &clipInfo, 0, start, end, 1, 0) <= 0 ||
        CutEngine_AddVideo(music.c_str(), &musicInfo, 0, start, end, 2, 0) <= 0)
      return false;
    const int caption = CutEngine_AddSubTitleItem(99000, start, end);
    if (caption <= 0 || CutEngine_setSubtitleEffectText(caption, ("Caption " + std::to_string(n + 1)).c_str()) != 0)
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: staggered_export_run CLIP MUSIC OUTPUT ITEMS STEP LENGTH LIMIT\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);  // captions are drawn with the GUI toolkit
  if (!BuildTimeline(argv[1], argv[2], std::atoi(argv[4]), std::atof(argv[5]), std::atof(argv[6]))) {
    std::fprintf(stderr, "cannot build the timeline\n");
    return 1;
  }
  ConvertOpts options = exportrun::Options(argv[3], "mp4", "libx264", "aac", 640, 360);
  const auto started = std::chrono::steady_clock::now();
  const int end = exportrun::ExportAndWaitFor(options, std::chrono::duration<double>(std::atof(argv[7])));
  if (end == -1000) {
    std::printf("the export did not start\n");
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double done = static_cast<double>(CutEngineConvertGetCurrent()) / 1e6;
  const double total = static_cast<double>(CutEngineConvertGetDuration()) / 1e6;
  if (end != -2000)
    std::printf("exported %.1f s of %.1f s in %.1f s (end %d)\n", done, total, seconds, end);
  else
    std::printf("exported %.1f s of %.1f s in %.1f s (stopped)\n", done, total, seconds);
  std::fflush(stdout);
  CutEngineDestory();
  return 0;
}
