#include "SoundConverter.h"

#include <vector>

namespace ffdec {
namespace {

// The explicit mix-down of `in` channels to `out`, row by row (one row per
// output channel, as the sound library reads it).
std::vector<double> MixDown(int in, int out) {
  std::vector<double> matrix(static_cast<size_t>(in) * out, 0.0);
  if (in == 1) {
    matrix.assign(static_cast<size_t>(out), 1.0);
    return matrix;
  }
  for (int o = 0; o < out; ++o) {
    const int feeding = (in - o + out - 1) / out;  // inputs o, o + out, o + 2 × out, ...
    for (int i = o; i < in && feeding > 0; i += out) matrix[static_cast<size_t>(o) * in + i] = 1.0 / feeding;
  }
  return matrix;
}

std::string ErrorText(int err) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, text, sizeof text);
  return text;
}

// Sets up a converter; with `explicitMatrix` the channels are mixed by
// MixDown, otherwise by the sound library (mono excepted).
SwrPtr Make(const AVFrame& frame, int rate, int channels, bool explicitMatrix, std::string* why) {
  AVChannelLayout out{};
  av_channel_layout_default(&out, channels);
  AVChannelLayout in{};
  if (explicitMatrix)  // the order does not matter to an explicit matrix
    av_channel_layout_default(&in, frame.ch_layout.nb_channels);
  else
    av_channel_layout_copy(&in, &frame.ch_layout);
  SwrContext* raw = nullptr;
  int err = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, rate, &in, static_cast<AVSampleFormat>(frame.format),
                                frame.sample_rate, 0, nullptr);
  SwrPtr converter(raw);
  av_channel_layout_uninit(&out);
  av_channel_layout_uninit(&in);
  if (err >= 0 && (explicitMatrix || frame.ch_layout.nb_channels == 1)) {
    const std::vector<double> matrix = MixDown(frame.ch_layout.nb_channels, channels);
    err = swr_set_matrix(converter.get(), matrix.data(), frame.ch_layout.nb_channels);
  }
  if (err >= 0) err = swr_init(converter.get());
  if (err < 0) {
    *why = ErrorText(err);
    return nullptr;
  }
  return converter;
}

}  // namespace

SwrPtr MakeSoundConverter(const AVFrame& frame, int rate, int channels, std::string* why) {
  if (frame.ch_layout.nb_channels < 1 || channels < 1) {
    *why = "no channels";
    return nullptr;
  }
  const bool standard = frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE;
  if (standard) {
    if (SwrPtr converter = Make(frame, rate, channels, false, why)) return converter;
  }
  return Make(frame, rate, channels, true, why);
}

}  // namespace ffdec
