// The encoder's floor for the export benchmark: libx264 (preset medium, its
// own default thread count, no bit rate given, as "ffenc" opens it) encoding
// pictures already held in memory as 4:2:0, so that neither decoding nor
// conversion is counted. The pictures are read from a file first (the
// benchmark passes its own export, so they are the same pictures).
//
// Usage: x264_floor INPUT FRAMES
// Prints "floor_seconds S frames N packets P".
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

// Up to `count` pictures of the file's first picture stream, as 4:2:0.
bool ReadPictures(const char* path, int count, std::vector<Frame>& out) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path, nullptr, nullptr) < 0) return false;
  bool ok = false;
  AVCodecContext* decoder = nullptr;
  AVPacket* packet = av_packet_alloc();
  do {
    if (avformat_find_stream_info(format, nullptr) < 0) break;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) break;
    const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    decoder = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    if (decoder == nullptr || avcodec_parameters_to_context(decoder, format->streams[index]->codecpar) < 0) break;
    decoder->thread_count = 0;
    if (avcodec_open2(decoder, codec, nullptr) < 0) break;
    bool draining = false;
    while (static_cast<int>(out.size()) < count) {
      if (!draining) {
        if (av_read_frame(format, packet) < 0) {
          draining = true;
          avcodec_send_packet(decoder, nullptr);
        } else {
          if (packet->stream_index == index) avcodec_send_packet(decoder, packet);
          av_packet_unref(packet);
        }
      }
      Frame frame(av_frame_alloc());
      int err = avcodec_receive_frame(decoder, frame.get());
      if (err == AVERROR_EOF) break;
      if (err < 0) continue;
      if (frame->format != AV_PIX_FMT_YUV420P) {
        std::fprintf(stderr, "%s is not 4:2:0\n", path);
        break;
      }
      out.push_back(std::move(frame));
    }
    ok = !out.empty();
  } while (false);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x264_floor INPUT FRAMES\n");
    return 2;
  }
  av_log_set_level(AV_LOG_ERROR);
  std::vector<Frame> pictures;
  if (!ReadPictures(argv[1], std::atoi(argv[2]), pictures)) {
    std::fprintf(stderr, "cannot read pictures from %s\n", argv[1]);
    return 1;
  }
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  AVCodecContext* c = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
  if (c == nullptr) {
    std::fprintf(stderr, "no libx264\n");
    return 1;
  }
  c->width = pictures[0]->width;
  c->height = pictures[0]->height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, 25};
  c->framerate = AVRational{25, 1};
  c->sample_aspect_ratio = AVRational{1, 1};
  c->thread_count = 0;  // x264 picks its own
  av_opt_set(c->priv_data, "preset", "medium", 0);

  const auto start = std::chrono::steady_clock::now();
  if (avcodec_open2(c, codec, nullptr) < 0) {
    std::fprintf(stderr, "cannot open libx264\n");
    return 1;
  }
  AVPacket* packet = av_packet_alloc();
  long packets = 0;
  auto drain = [&] {
    while (avcodec_receive_packet(c, packet) == 0) {
      ++packets;
      av_packet_unref(packet);
    }
  };
  for (size_t i = 0; i < pictures.size(); ++i) {
    pictures[i]->pts = static_cast<int64_t>(i);
    pictures[i]->pict_type = AV_PICTURE_TYPE_NONE;
    if (avcodec_send_frame(c, pictures[i].get()) < 0) break;
    drain();
  }
  avcodec_send_frame(c, nullptr);
  drain();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("floor_seconds %.3f frames %zu packets %ld\n", seconds, pictures.size(), packets);
  av_packet_free(&packet);
  avcodec_free_context(&c);
  return 0;
}
