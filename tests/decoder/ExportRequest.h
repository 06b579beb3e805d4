// The decoder request the decoder tests make: pictures of a given size at 10 a
// second and 22050 Hz stereo 16-bit sound from the clip's first sound stream,
// as an export of such a project asks for them.
#pragma once

#include "DecFactory.h"

inline DecodeArg ExportRequest(const char* path, DECODER_INFO* info, int width, int height) {
  DecodeArg arg;
  arg.path = path;
  arg.info = info;
  arg.frameTimeNum = 1;
  arg.frameTimeDen = 10;
  arg.sampleRate = 22050;
  arg.channels = 2;
  arg.bitsPerSample = 16;
  arg.width = width;
  arg.height = height;
  arg.audioStream = info->m_AudioStreamInfo[0].m_audioSteamId;
  return arg;
}
