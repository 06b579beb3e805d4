/*
 * Opens a file with FFmpeg, decodes one stream of it and passes each frame with its time to a
 * callback. One decoding loop serves pictures and sound alike; the picture and sound readers wrap
 * it and convert its frames to BGRA or to interleaved floats. The measuring functions sit on those
 * readers and gather sums, peaks or edge times in captured variables while the file is read. What
 * a callback receives belongs to the reader and is reused or freed afterwards, so a callback must
 * copy whatever it keeps.
 */
#include "MediaMeasure.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "TestSupport.h"

namespace testsupport {
namespace {

// FFmpeg's free functions take the address of a pointer and null it; here that is only the
// deleter's own copy, as the unique_ptr drops its pointer itself.
struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// Decodes every frame of the first stream of `type`, in presentation order.
bool DecodeStream(const std::string& path, AVMediaType type,
                  const std::function<void(double seconds, const AVFrame& frame)>& use) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return false;
  // Ownership starts only after a successful open, since a failed avformat_open_input frees the
  // context itself.
  Format format(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) return false;
  const int index = av_find_best_stream(raw, type, -1, -1, nullptr, 0);
  if (index < 0) return false;
  const AVStream* stream = raw->streams[index];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return false;
  Codec decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) return false;
  // The decoder needs the packets' time unit to move a frame's timestamp when it drops priming
  // samples from its start.
  decoder->pkt_timebase = stream->time_base;
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return false;

  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  // One packet may yield no frame or several, so this takes frames until the decoder wants more
  // input or has ended.
  auto drain = [&] {
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      const int64_t ts = frame->best_effort_timestamp;
      // Stream ticks become seconds: 512 ticks of 1/12800 s give 0.04. A frame without a timestamp
      // is still handed out, with NAN as its time.
      const double seconds = ts == AV_NOPTS_VALUE ? NAN : ts * av_q2d(stream->time_base);
      use(seconds, *frame);
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(raw, packet.get()) >= 0) {
    // Draining after each accepted packet keeps room for the next. A packet the decoder refuses is
    // passed over and reading goes on.
    if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) >= 0) drain();
    av_packet_unref(packet.get());
  }
  // A null packet tells the decoder that the input is over, so it releases the frames it still
  // holds for reordering; without it the last pictures could be missing.
  avcodec_send_packet(decoder.get(), nullptr);
  drain();
  return true;
}

// Full scale 1.0 gives 0 dB and 0.5 about -6; silence gets -200 because its logarithm would be
// minus infinity.
double Decibels(double level) { return level > 0 ? 20 * std::log10(level) : -200; }

}  // namespace

bool ForEachDecodedPicture(const std::string& path,
                           const std::function<void(double seconds, const AVFrame& picture)>& picture) {
  return DecodeStream(path, AVMEDIA_TYPE_VIDEO, picture);
}

bool ForEachPicture(const std::string& path,
                    const std::function<void(double seconds, const uint8_t* bgra, int width, int height)>& picture) {
  SwsContext* scaler = nullptr;
  std::vector<uint8_t> bgra;
  const bool read = DecodeStream(path, AVMEDIA_TYPE_VIDEO, [&](double seconds, const AVFrame& frame) {
    // The context is reused while size and pixel format stay the same and rebuilt when they change
    // within the stream. If none can be made, that picture is skipped.
    scaler = sws_getCachedContext(scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                  frame.width, frame.height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return;
    bgra.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    uint8_t* planes[4] = {bgra.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame.width * 4, 0, 0, 0};
    sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    picture(seconds, bgra.data(), frame.width, frame.height);
  });
  sws_freeContext(scaler);
  return read;
}

bool ForEachSoundFrame(const std::string& path,
                       const std::function<void(double seconds, const float* samples, int count, int channels,
                                                int rate)>& sound) {
  std::vector<float> samples;
  return DecodeStream(path, AVMEDIA_TYPE_AUDIO, [&](double seconds, const AVFrame& frame) {
    const int channels = frame.ch_layout.nb_channels;
    samples.assign(static_cast<size_t>(frame.nb_samples) * channels, 0.f);
    // The same channels in the same order, as interleaved floats: no
    // matrix, so any channel count converts.
    SwrContext* convert = nullptr;
    AVChannelLayout* layout = const_cast<AVChannelLayout*>(&frame.ch_layout);
    // Layout and rate are equal on both sides, so only the sample format changes and no samples
    // stay behind in the converter; that is why one per frame will do.
    if (swr_alloc_set_opts2(&convert, layout, AV_SAMPLE_FMT_FLT, frame.sample_rate, layout,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0 ||
        swr_init(convert) < 0) {
      swr_free(&convert);
      return;
    }
    // Interleaved output needs a single plane. The input comes from extended_data because planar
    // sound of more than eight channels does not fit in the frame's data array.
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data())};
    const int got = swr_convert(convert, out, frame.nb_samples, const_cast<const uint8_t**>(frame.extended_data),
                                frame.nb_samples);
    swr_free(&convert);
    if (got > 0) sound(seconds, samples.data(), got, channels, frame.sample_rate);
  });
}

// Length counts samples per channel, level counts every value: 48000 stereo samples at 48 kHz are
// 1 s but 96000 values. A silent second channel therefore lowers the RMS by about 3 dB and leaves
// the peak alone.
SoundMeasure MeasureSound(const std::string& path) {
  SoundMeasure m;
  double sumSquares = 0, peak = 0;
  int64_t samples = 0, values = 0;
  int rate = 0;
  bool first = true;
  m.readable = ForEachSoundFrame(path, [&](double seconds, const float* data, int count, int channels, int r) {
    if (first) m.startSeconds = seconds;
    first = false;
    m.channels = channels;
    rate = r;
    samples += count;
    for (int i = 0; i < count * channels; ++i) {
      sumSquares += double(data[i]) * data[i];
      peak = std::max(peak, std::fabs(double(data[i])));
    }
    values += int64_t{count} * channels;
  });
  if (rate > 0) m.seconds = static_cast<double>(samples) / rate;
  m.peakDb = Decibels(peak);
  if (values > 0) m.rmsDb = Decibels(std::sqrt(sumSquares / static_cast<double>(values)));
  return m;
}

std::vector<double> FlashTimes(const std::string& path) {
  std::vector<double> times;
  bool wasBright = false;
  ForEachPicture(path, [&](double seconds, const uint8_t* bgra, int width, int height) {
    int64_t sum = 0;
    const int64_t pixels = int64_t{width} * height;
    // Green weighs double as a cheap luma: white gives 255, pure green 510 / 4 = 127, which still
    // counts as dark.
    for (int64_t i = 0; i < pixels; ++i) sum += (bgra[i * 4] + 2 * bgra[i * 4 + 1] + bgra[i * 4 + 2]) / 4;
    const bool bright = pixels > 0 && sum / pixels > 128;
    if (bright && !wasBright) times.push_back(seconds);
    wasBright = bright;
  });
  return times;
}

std::vector<double> ClickTimes(const std::string& path) {
  std::vector<double> times;
  double lastLoud = -1e9;  // the start counts as quiet
  ForEachSoundFrame(path, [&](double seconds, const float* data, int count, int channels, int rate) {
    for (int i = 0; i < count; ++i) {
      const double at = seconds + static_cast<double>(i) / rate;
      bool loud = false;
      for (int c = 0; c < channels; ++c) loud = loud || std::fabs(data[i * channels + c]) > 0.25f;
      if (!loud) continue;
      // Quiet is measured from the last loud sample, not from the last click noted, so a long tone
      // counts once. Loud samples at 1.00, 1.10 and 1.40 s give clicks at 1.00 and 1.40.
      if (at - lastLoud >= 0.2) times.push_back(at);
      lastLoud = at;
    }
  });
  return times;
}

bool MakeMedia(const std::vector<std::string>& ffmpegArguments) {
  std::vector<std::string> argv{"ffmpeg", "-nostdin", "-y", "-v", "error"};
  argv.insert(argv.end(), ffmpegArguments.begin(), ffmpegArguments.end());
  RunOptions options;
  options.captureErrors = true;
  const CommandResult r = Run(argv, options);
  if (r.status != 0) std::fprintf(stderr, "ffmpeg failed: %s\n", r.errors.c_str());
  return r.status == 0;
}

// Inverts red = 8 + 16 * (N mod 16) and green = 16 + 32 * (N div 16): red 88 and green 80 give 5 +
// 16 * 2 = 37. Rounding absorbs coding errors of less than 8 in red and 16 in green.
int NumberOfPicture(const uint8_t* bgra, int width, int height) {
  const uint8_t* p = bgra + (static_cast<size_t>(height / 2) * width + width / 2) * 4;
  return static_cast<int>(std::lround((p[2] - 8) / 16.0) + 16 * std::lround((p[1] - 16) / 32.0));
}

}  // namespace testsupport
