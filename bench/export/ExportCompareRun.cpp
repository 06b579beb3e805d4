// One short export of a fixed timeline, run once against each of two builds
// of the engine by compare-export.py (the library is chosen by the loader
// path; the helpers "ffdec" and "ffenc" are found beside this program).
//
// The timeline, 8 s: clip A 0-4 s with a gamma effect, clip B 3.5-8 s with a
// mirror and a brightness effect, a crossfade from 3.5 to 4 s, a picture on
// the overlay line from 2 to 6 s in the bottom-right quarter and a caption
// from 0.5 to 3 s.
//
// Usage: export_compare_run CLIPS-FOLDER OUTPUT FORMAT VIDEO-CODEC AUDIO-CODEC SPLIT-MICROSECONDS WIDTH HEIGHT
// Prints "end <argument of message 1001>" (-1000: it did not start), and the
// engine's reason on standard error when it did not finish; exits 0 when the
// export ran.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExportRun.h"
#include "FxBank.h"
#include "cutengine/CutEngine.h"

namespace {

constexpr int64_t kSecond = 1000000;

int AddClip(const std::string& path, int64_t start, int64_t end, int line, int kind) {
  DECODER_INFO info{};
  if (kind != 1 && CutEngine_GetMediaInfo(path.c_str(), "", &info) != 0) return -1;
  return CutEngine_AddVideo(path.c_str(), &info, 0, start, end, line, kind);
}

bool BuildTimeline(const std::string& clips) {
  const int a = AddClip(clips + "/a.mp4", 0, 4 * kSecond, 0, 0);
  const int b = AddClip(clips + "/b.mp4", 3500000, 8 * kSecond, 0, 0);
  const int picture = AddClip(clips + "/overlay.png", 2 * kSecond, 6 * kSecond, 1, 1);
  if (a <= 0 || b <= 0 || picture <= 0) return false;
  if (CutEngine_SetShowRect(picture, 203, 129, 203, 129) != 0) return false;
  if (CutEngine_AddTranition(90030, 3500000, 4 * kSecond) <= 0) return false;
  EffectArgs gamma{{60, 0, 0, 0, 0, 0}};
  const int gammaId = CutEngine_AddEffect(a, 1009, 0, 4 * kSecond);
  if (gammaId <= 0 || CutEngine_SetEffectArgs(a, gammaId, &gamma) != 0) return false;
  if (CutEngine_AddEffect(b, 1014, 3500000, 8 * kSecond) <= 0) return false;
  EffectArgs brightness{{40, 0, 0, 0, 0, 0}};
  const int brightnessId = CutEngine_AddEffect(b, 1013, 3500000, 8 * kSecond);
  if (brightnessId <= 0 || CutEngine_SetEffectArgs(b, brightnessId, &brightness) != 0) return false;
  const int caption = CutEngine_AddSubTitleItem(99000, 500000, 3 * kSecond);
  return caption > 0 && CutEngine_setSubtitleEffectText(caption, "Compare 1001") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr,
                 "usage: export_compare_run CLIPS-FOLDER OUTPUT FORMAT VIDEO-CODEC AUDIO-CODEC SPLIT-MICROSECONDS "
                 "WIDTH HEIGHT\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);  // captions are drawn with the GUI toolkit
  if (!BuildTimeline(argv[1])) {
    std::fprintf(stderr, "cannot build the timeline from %s\n", argv[1]);
    return 1;
  }
  ConvertOpts options =
      exportrun::Options(argv[2], argv[3], argv[4], argv[5], std::atoi(argv[7]), std::atoi(argv[8]));
  options.splitLength = std::atoll(argv[6]);
  const int end = exportrun::ExportAndWait(options);
  std::printf("end %d\n", end);
  if (end != CUTENGINE_CONVERT_FINISHED) {
    char reason[2048] = {};
    CutEngineConvertGetEndReason(reason, sizeof reason);
    std::fprintf(stderr, "%s: %s\n", end == -1000 ? "the export did not start" : "the export did not finish",
                 reason);
  }
  CutEngineDestory();
  return end == -1000 ? 1 : 0;
}
