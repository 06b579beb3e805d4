#include "EncoderTuning.h"

#include "FFmpeg.h"

namespace {

// VP9 at the good deadline, as its defaults have it, at speed 3 rather than
// its default 1: at 1080p and 2 Mbit/s within 0.5 dB of SSIM of the default
// speed on a moving test pattern and on a pan over a detailed picture (-0.30
// and -0.44 dB), in a half to two thirds of its processor time; speed 4 lost
// 0.67 dB on the pan, and speed 5 was no faster. The real-time deadline
// takes a quarter of that time but lost 2.6 to 5 dB. At the good deadline a
// 1080p export stays below real time however many cores are free (0.7 to
// 0.85 times on 8 cores, at speed 4 too): the encoder's threads wait on each
// other, and its busiest thread alone takes 0.9 to 1.5 s a second of 1080p30
// (two machines). Figures: bench/export/vp9-settings.py.
constexpr const char* kVp9Deadline = "good";
constexpr const char* kVp9Speed = "3";
// One pass at the good deadline makes no use of frames held back (the same
// packets with none as with the default 25), while holding them keeps the
// encoder on one core for the first second of every export.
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
    return {{"deadline", kVp9Deadline},
            {"cpu-used", kVp9Speed},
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
