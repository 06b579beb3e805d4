/*
 * Opens a media file, picks its main picture and sound streams, and works out how its pictures are
 * shown and where its time starts. Open does this once and stores the results; the other methods
 * read them, so it must succeed first. OpenDecoder uses the geometry to choose a decoding scale,
 * and ToMicros counts stream timestamps from the stored start. A picture stream whose size cannot
 * be learned is dropped, which leaves the file usable for its sound.
 */
#include "MediaInput.h"

#include <algorithm>
#include <vector>

#include <libavutil/display.h>

#include "FramePool.h"
#include "PictureSize.h"
#include "XDebug.h"

namespace ffdec {

FormatPtr OpenLocalFile(const char* path) {
  // Names like "concat:..." or "http://..." must not reach a protocol other
  // than the local file: the name is always taken as a file, and only the file
  // protocol may be opened, also by demuxers that open further files.
  std::string url = std::string("file:") + path;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // A '%' in a picture's name is part of the name, not a sequence pattern.
  av_dict_set(&options, "pattern_type", "none", 0);
  AVFormatContext* raw = nullptr;
  int err = avformat_open_input(&raw, url.c_str(), nullptr, &options);
  // The open call leaves the entries it did not use in the dictionary, so it is freed on success
  // and failure alike. After a failure the library has already released the context.
  av_dict_free(&options);
  if (err < 0) {
    char text[128];
    av_strerror(err, text, sizeof text);
    WriteLog1(3, "Faild to open file: %s (%s)\n", path, text);
    return nullptr;
  }
  return FormatPtr(raw);
}

bool MediaInput::Open(const char* path) {
  format_ = OpenLocalFile(path);
  if (!format_) return false;
  AVFormatContext* raw = format_.get();
  // Learning a stream's parameters may decode a picture: never one larger
  // than the bound (its size then stays unknown here and is read below).
  std::vector<AVDictionary*> streamOptions(raw->nb_streams, nullptr);
  // The library takes an array with one dictionary for each stream known at this point, and may
  // replace the entries; whatever is left is freed below before the result is checked.
  for (AVDictionary*& options : streamOptions) av_dict_set_int(&options, "max_pixels", kMaxPicturePixels, 0);
  int err = avformat_find_stream_info(raw, streamOptions.data());
  for (AVDictionary*& options : streamOptions) av_dict_free(&options);
  if (err < 0) {
    WriteLog1(3, "Faild to read stream info: %s\n", path);
    return false;
  }
  startMicros_ = raw->start_time != AV_NOPTS_VALUE ? raw->start_time : 0;

  int best = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  // The library may still choose cover art when it finds nothing better. The first picture stream
  // that is not cover art is then taken, and without one the index stays -1.
  if (best >= 0 && !(raw->streams[best]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    videoStream_ = best;
  } else {
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
      const AVStream* s = raw->streams[i];
      if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        videoStream_ = static_cast<int>(i);
        break;
      }
    }
  }
  if (videoStream_ >= 0) {
    AVStream* stream = raw->streams[videoStream_];
    AVCodecParameters* par = stream->codecpar;
    size_t matrixSize = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &matrixSize);
    // A display matrix is nine 32-bit values, 36 bytes; shorter side data counts as no matrix, so
    // OrientationFromMatrix cannot read past its end.
    if (matrixSize < 9 * sizeof(int32_t)) matrix = nullptr;
    const bool sizeUnknown = par->width <= 0 || par->height <= 0;
    // A matrix in the container wins; the pictures' own orientation is consulted only without one.
    const bool orientationInPictures = matrix == nullptr && PicturesCarryOrientation(par->codec_id);
    PictureTurn orientation = OrientationFromMatrix(reinterpret_cast<const int32_t*>(matrix));
    // The file is opened a second time for this, so no packet is taken from this context, which
    // later decoding reads from.
    if (sizeUnknown || orientationInPictures) {
      const FirstPicture first = ReadFirstPicture(path, videoStream_, orientationInPictures);
      if (sizeUnknown) {
        // Stored in the stream's own parameters, because OpenDecoder and the probe read the size
        // from there.
        par->width = first.width;
        par->height = first.height;
      }
      if (orientationInPictures) orientation = first.orientation;
    }
    if (par->width <= 0 || par->height <= 0) {
      videoStream_ = -1;
    } else {
      geometry_ = MakeGeometry(par->width, par->height, av_guess_sample_aspect_ratio(raw, stream, nullptr),
                               orientation);
      streamColour_ = colour::StreamColourOf(*par);
    }
  }
  // Needs both startMicros_ and the final videoStream_, so it comes after the picture stream has
  // been kept or dropped.
  StartAtFirstPicture();
  int audio = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  bestAudioStream_ = audio >= 0 ? audio : -1;
  return true;
}

void MediaInput::StartAtFirstPicture() {
  if (videoStream_ < 0) return;
  const AVStream* video = format_->streams[videoStream_];
  if (video->start_time == AV_NOPTS_VALUE) return;
  const int64_t first = av_rescale_q(video->start_time, video->time_base, AVRational{1, 1000000});
  const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) return;
  const int64_t frame = av_rescale(1000000, rate.den, rate.num);
  // At 25 pictures a second a frame lasts 40000 µs. With sound from 0 and the first picture at
  // 21000, the start moves to 21000; with the picture at 40000 or later it stays 0, so a real gap
  // before the pictures is kept.
  if (first > startMicros_ && first - startMicros_ < frame) startMicros_ = first;
}

bool MediaInput::IsAudioStream(int index) const {
  return format_ && index >= 0 && index < static_cast<int>(format_->nb_streams) &&
         format_->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

CodecPtr MediaInput::OpenDecoder(int streamIndex, int threads, int wantedWidth, int wantedHeight) const {
  if (!format_ || streamIndex < 0 || streamIndex >= static_cast<int>(format_->nb_streams)) return nullptr;
  const AVCodecParameters* par = format_->streams[streamIndex]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (codec == nullptr) {
    WriteLog1(3, "No decoder for stream %d (%s)\n", streamIndex, avcodec_get_name(par->codec_id));
    return nullptr;
  }
  CodecPtr ctx(avcodec_alloc_context3(codec));
  if (!ctx || avcodec_parameters_to_context(ctx.get(), par) < 0) return nullptr;
  // Copying the stream's parameters does not bring its time base, which the decoder needs to
  // interpret packet timestamps.
  ctx->pkt_timebase = format_->streams[streamIndex]->time_base;
  ctx->thread_count = threads;  // 0: as many as the machine has
  ctx->max_pixels = kMaxPicturePixels;  // a larger picture is a decoding error
  UseSharedFramePool(ctx.get());
  // Only the main picture stream is described by geometry_, so no other stream is shrunk.
  if (streamIndex == videoStream_ && wantedWidth > 0 && wantedHeight > 0 && codec->max_lowres > 0) {
    // A large photograph is shrunk while it is decoded, to what is wanted.
    ctx->lowres = LowresFor(geometry_.uprightWidth, geometry_.uprightHeight, wantedWidth, wantedHeight,
                            codec->max_lowres);
    // Without the raised bound a large photograph would be refused although its shrunk picture is
    // small. An 8000 × 6000 one (48 million pixels) wanted at 768 × 576, with a codec limit of 3,
    // gets lowres 3 and decodes to 1000 × 750. Must be set before the decoder is opened.
    ctx->max_pixels = MaxPixelsAtLowres(ctx->lowres);
  }
  if (avcodec_open2(ctx.get(), codec, nullptr) < 0) {
    WriteLog1(3, "Faild to open decoder %s\n", codec->name);
    return nullptr;
  }
  return ctx;
}

// Expects an open file and a valid stream index. Times before the start come out negative: with a
// start of 21000 µs, sound stamped 0 gives -21000.
int64_t MediaInput::ToMicros(int streamIndex, int64_t ts) const {
  if (ts == AV_NOPTS_VALUE) return AV_NOPTS_VALUE;
  // A timestamp beyond what 64 bits of microseconds hold reads as unknown.
  const int64_t micros = av_rescale_q(ts, format_->streams[streamIndex]->time_base, AVRational{1, 1000000});
  int64_t fromStart = 0;
  // An overflowing rescale returns the smallest 64-bit value, which is also AV_NOPTS_VALUE, so one
  // comparison catches it; the subtraction is checked on its own.
  if (micros == AV_NOPTS_VALUE || __builtin_sub_overflow(micros, startMicros_, &fromStart)) return AV_NOPTS_VALUE;
  return fromStart;
}

int64_t MediaInput::DurationMicros() const {
  if (!format_) return 0;
  // The container's duration is already in microseconds. Without one, the longest stream duration
  // is used, each rescaled from its own time base: 90000 ticks of 1/90000 s give 1000000.
  if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) return format_->duration;
  int64_t longest = 0;
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    const AVStream* s = format_->streams[i];
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      longest = std::max(longest, av_rescale_q(s->duration, s->time_base, AVRational{1, 1000000}));
  }
  return longest;
}

}  // namespace ffdec
