// The settings each picture encoder of the shipped profiles runs with, so that
// an export uses the machine's cores at least as the ffmpeg tool's defaults
// do, and keeps up with real time where the encoder's own defaults would not.
//
//   libx264           its own automatic threads (frames in parallel), default preset
//   libvpx-vp9        the good deadline at speed 3, no frames held back, its
//                     own thread count, rows in parallel over tile columns
//   mpeg4, mpeg2video as many slice threads as libavcodec picks for the cores
//   any other         threads as the encoder sees fit
#pragma once

#include <string>
#include <utility>
#include <vector>

struct AVCodecContext;
struct AVDictionary;

// The encoder's private options (name, value) for a picture `width` pixels
// wide, given to avcodec_open2. Empty for an encoder run at its defaults.
std::vector<std::pair<std::string, std::string>> EncoderSpeedOptions(const std::string& encoder, int width);

// Sets the automatic thread count and the private options above on an
// encoder context that is about to be opened; `options` receives the latter.
void ApplyEncoderSpeed(AVCodecContext* context, AVDictionary** options);
