#include "ExportRun.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "cutengine/CutEngine.h"

namespace exportrun {
namespace {

std::atomic<int> g_ended{0};
std::atomic<int> g_argument{-1};

void OnMessage(int code, int argument) {
  if (code == CUTENGINE_MSG_CONVERT_END) {
    g_argument.store(argument);
    g_ended.store(1);
  }
}

}  // namespace

ConvertOpts Options(const std::string& path, const char* format, const char* videoCodec, const char* audioCodec,
                    int width, int height) {
  ConvertOpts options{};
  EncoderSettings& s = options.settings;
  s.size = kConvertOptsSize;
  std::snprintf(s.outputPath, sizeof s.outputPath, "%s", path.c_str());
  std::snprintf(s.format, sizeof s.format, "%s", format);
  std::snprintf(s.videoCodec, sizeof s.videoCodec, "%s", videoCodec);
  std::snprintf(s.audioCodec, sizeof s.audioCodec, "%s", audioCodec);
  s.frameTimeNum = 1;
  s.frameTimeDen = 25;
  s.width = width;
  s.height = height;
  s.sampleRate = 44100;
  s.bitsPerSample = 16;
  return options;
}

int ExportAndWait(ConvertOpts& options) {
  g_ended.store(0);
  g_argument.store(-1);
  if (CutEngineConvert(&options, nullptr) != 0) return -1000;
  CutEngineSetMsgCallback(OnMessage);
  while (g_ended.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return g_argument.load();
}

}  // namespace exportrun
