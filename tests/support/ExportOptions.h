// Export options for tests that export or convert: MP4 with H.264 and AAC
// (header only; the test needs the engine's include folder).
#pragma once

#include <cstdio>
#include <string>

#include "cutengine/ConvertOpts.h"

namespace testsupport {

// MP4, H.264 and AAC at width x height, 25 frames per second, 44100 Hz.
inline ConvertOpts Mp4Options(const std::string& path, int width, int height) {
  ConvertOpts o{};
  o.settings.size = kConvertOptsSize;
  std::snprintf(o.settings.outputPath, sizeof o.settings.outputPath, "%s", path.c_str());
  std::snprintf(o.settings.format, sizeof o.settings.format, "mp4");
  std::snprintf(o.settings.videoCodec, sizeof o.settings.videoCodec, "libx264");
  std::snprintf(o.settings.audioCodec, sizeof o.settings.audioCodec, "aac");
  o.settings.frameTimeNum = 1;
  o.settings.frameTimeDen = 25;
  o.settings.width = width;
  o.settings.height = height;
  o.settings.sampleRate = 44100;
  o.settings.bitsPerSample = 16;
  return o;
}

}  // namespace testsupport
