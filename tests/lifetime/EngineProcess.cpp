// A process using the engine, for tests of what outlives a process: it
// exports, reports the helpers it started, then ends in the way asked for.
//
//   engine_process export-then-exit CLIP OUT   export, report, exit normally
//   engine_process export-and-wait CLIP OUT    export, report, wait to be killed
//   engine_process probe CLIP                  probe the clip (makes one block)
//   engine_process blocks-and-wait N           make N blocks, report, wait to be killed
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "SharedBlock.h"
#include "TestSupport.h"
#include "cutengine/ConvertOpts.h"
#include "cutengine/CutEngine.h"

namespace {

int Probe(const char* clip, DECODER_INFO* info) { return CutEngine_GetMediaInfo(clip, "", info); }

int Export(const char* clip, const char* out, int items) {
  DECODER_INFO info{};
  if (Probe(clip, &info) != 0) return 1;
  constexpr int64_t kItem = 4000000;
  for (int64_t start = 0; start < items * kItem; start += kItem)
    if (CutEngine_AddVideo(clip, &info, 0, start, start + kItem, 0, 0) <= 0) return 1;
  ConvertOpts o{};
  o.settings.size = kConvertOptsSize;
  std::snprintf(o.settings.outputPath, sizeof o.settings.outputPath, "%s", out);
  std::snprintf(o.settings.format, sizeof o.settings.format, "mp4");
  std::snprintf(o.settings.videoCodec, sizeof o.settings.videoCodec, "libx264");
  std::snprintf(o.settings.audioCodec, sizeof o.settings.audioCodec, "aac");
  o.settings.frameTimeNum = 1;
  o.settings.frameTimeDen = 25;
  // Pictures large enough that the first clip's decoder is still at work when
  // the test looks: at 64 x 48 its 100 frames went through in a fraction of
  // a second, and it could end before the test stopped or counted it.
  o.settings.width = 1280;
  o.settings.height = 720;
  o.settings.sampleRate = 44100;
  o.settings.bitsPerSample = 16;
  if (CutEngineConvert(&o, nullptr) != 0) return 1;
  if (!testsupport::WaitUntil(20000, [] { return CutEngineConvertGetCurrent() > 0; })) return 1;
  for (pid_t pid : testsupport::ChildrenNamed("ffdec")) std::printf("ffdec %d\n", static_cast<int>(pid));
  for (pid_t pid : testsupport::ChildrenNamed("ffenc")) std::printf("ffenc %d\n", static_cast<int>(pid));
  std::printf("exporting\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "probe" && argc == 3) {
    DECODER_INFO info{};
    return Probe(argv[2], &info) == 0 ? 0 : 1;
  }
  if (mode == "blocks-and-wait" && argc == 3) {
    for (int n = std::atoi(argv[2]); n > 0; --n)
      if (!share::CreateBlock(4096, i_name_count)) return 1;
    std::printf("made\n");
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if ((mode == "export-then-exit" || mode == "export-and-wait") && argc == 4) {
    // Waiting to be killed: two minutes of timeline, so the export is surely
    // still running (its helpers and blocks alive) when the test looks; an
    // unedited export of a small picture runs many times faster than real time.
    if (Export(argv[2], argv[3], mode == "export-and-wait" ? 30 : 1) != 0) return 1;
    if (mode == "export-then-exit") {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      std::exit(0);  // no CutEngineDestory
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  std::fprintf(stderr, "usage: engine_process export-then-exit|export-and-wait CLIP OUT | probe CLIP | blocks-and-wait N\n");
  return 2;
}
