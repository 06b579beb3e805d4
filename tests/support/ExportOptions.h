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

// A sound-only output in `format` with `audioCodec`, 44100 Hz, filled as both
// editors fill a profile without pictures: no encoder, size or frame time.
inline ConvertOpts SoundOnlyOptions(const std::string& path, const char* format, const char* audioCodec) {
  ConvertOpts o = Mp4Options(path, 0, 0);
  o.settings.noVideo = 1;
  o.settings.videoCodec[0] = '\0';
  o.settings.frameTimeNum = 0;
  o.settings.frameTimeDen = 0;
  std::snprintf(o.settings.format, sizeof o.settings.format, "%s", format);
  std::snprintf(o.settings.audioCodec, sizeof o.settings.audioCodec, "%s", audioCodec);
  return o;
}

}  // namespace testsupport
