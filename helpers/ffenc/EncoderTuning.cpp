#include "EncoderTuning.h"

#include "FFmpeg.h"

namespace {

// A speed from VP9's real-time range (5 to 8): 1080p at 30 pictures a second
// on a few cores, at a small cost in quality for a given bit rate. Its
// default (the "good" deadline at speed 1) runs at a fraction of real time.
constexpr const char* kVp9RealTimeSpeed = "7";
// At the real-time deadline VP9 makes no use of frames held back (a 1080p
// test clip came out with the same quality at no higher bit rate without
// them), while holding them (25 by default) keeps the encoder on one core for
// the first seconds of every export.
constexpr const char* kVp9FramesHeldBack = "0";
constexpr int kVp9MinTileWidth = 256;  // VP9 tile columns are at least this wide

// The largest power-of-two count of tile columns (as its log2) that keeps
// each column at least kVp9MinTileWidth pixels wide; at most 4 (16 columns).
int TileColumnsLog2(int width) {
  int log2 = 0;
  while (log2 < 4 && (width >> (log2 + 1)) >= kVp9MinTileWidth) ++log2;
  return log2;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> EncoderSpeedOptions(const std::string& encoder, int width) {
  if (encoder == "libvpx-vp9") {
    return {{"deadline", "realtime"},
            {"cpu-used", kVp9RealTimeSpeed},
            {"lag-in-frames", kVp9FramesHeldBack},
            {"row-mt", "1"},
            {"tile-columns", std::to_string(TileColumnsLog2(width))}};
  }
  return {};
}

void ApplyEncoderSpeed(AVCodecContext* context, AVDictionary** options) {
  // 0: as many threads as the encoder sees fit for the machine's cores (the
  // ffmpeg tool's "auto").
  context->thread_count = 0;
  if (context->codec == nullptr) return;
  for (const auto& [name, value] : EncoderSpeedOptions(context->codec->name, context->width))
    av_dict_set(options, name.c_str(), value.c_str(), 0);
}
