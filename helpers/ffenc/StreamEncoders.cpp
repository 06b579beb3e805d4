/*
 * Sets up encoders and drives them from raw input to muxed packets. Open on either derived class
 * picks a codec through Find, fills in the context, opens it through OpenStream and then builds
 * the conversion that the chosen format needs. Pictures are converted or wrapped and stamped with
 * a frame count; sound is converted, queued and cut into frames stamped with a sample count. Both
 * end in StreamEncoder::Encode, which drains the encoder after each frame and writes under the
 * optional muxer lock. Finish or Flush comes last, since an encoder takes no frames after it.
 */
#include "StreamEncoders.h"

#include <algorithm>
#include <string_view>

#include "EncoderTuning.h"
#include "PictureColour.h"
#include "SourceColour.h"

namespace {

// The encoder's picture format: 4:2:0 when it takes it (what players expect),
// otherwise the one closest to BGRA.
AVPixelFormat ChoosePixelFormat(const AVCodec* codec) {
  // A null list means the encoder does not state its formats, so 4:2:0 is tried and opening the
  // encoder decides.
  if (codec->pix_fmts == nullptr) return AV_PIX_FMT_YUV420P;
  for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
    if (*f == AV_PIX_FMT_YUV420P) return *f;
  }
  // The 0 says alpha does not matter, so a format without it is not marked down for losing BGRA's
  // fourth channel.
  return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_BGRA, 0, nullptr);
}

// The colour the output's pictures are written in, as its tags say: the
// standard of its size (PictureColour.h) in video range, except JPEG's, which
// is BT.601 in full range at any size (what its decoders take it for).
// Pictures in RGB carry only primaries and transfer.
colour::PictureColour OutputColour(const AVCodec* codec, AVPixelFormat pixels, int width, int height) {
  colour::PictureColour c = colour::StandardColourFor(width, height);
  if (colour::IsRgbFormat(pixels)) {
    c.matrix = AVCOL_SPC_RGB;
    c.range = AVCOL_RANGE_UNSPECIFIED;
  } else if (codec->id == AV_CODEC_ID_MJPEG || codec->id == AV_CODEC_ID_LJPEG) {
    // BT470BG is FFmpeg's name for the 625-line BT.601 matrix. Primaries and transfer stay those
    // of the picture's size.
    c.matrix = AVCOL_SPC_BT470BG;
    c.range = AVCOL_RANGE_JPEG;
  }
  return c;
}

// Signed 16-bit when the encoder takes it, else its first format.
AVSampleFormat ChooseSampleFormat(const AVCodec* codec) {
  if (codec->sample_fmts == nullptr) return AV_SAMPLE_FMT_S16;
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
    if (*f == AV_SAMPLE_FMT_S16) return *f;
  }
  return codec->sample_fmts[0];
}

}  // namespace

// Freeing the context drops the pictures the encoder still holds, which can run the callbacks
// given to Wrap, so whatever their `opaque` points to must outlive this object. The stream belongs
// to the output context and is not freed here. A partly opened encoder is fine, as both calls
// accept null.
StreamEncoder::~StreamEncoder() {
  avcodec_free_context(&ctx_);
  av_packet_free(&packet_);
}

bool StreamEncoder::Find(AVFormatContext* output, AVMediaType type, const std::string& name,
                         std::string& error) {
  const char* kind = type == AVMEDIA_TYPE_VIDEO ? "video" : "audio";
  output_ = output;
  if (!name.empty()) {
    codec_ = avcodec_find_encoder_by_name(name.c_str());
    if (codec_ == nullptr) {
      error = std::string("unknown ") + kind + " encoder \"" + name + "\"";
      return false;
    }
    if (codec_->type != type) {
      error = "\"" + name + "\" is not a " + kind + " encoder";
      return false;
    }
  } else {
    // Without a name, the container decides the codec. It may have none for this type, or name one
    // that this FFmpeg build cannot encode; both end in the same message.
    AVCodecID id = av_guess_codec(output->oformat, nullptr, nullptr, nullptr, type);
    codec_ = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(id);
    if (codec_ == nullptr) {
      error = std::string("container \"") + output->oformat->name + "\" has no default " + kind + " encoder";
      return false;
    }
  }
  ctx_ = avcodec_alloc_context3(codec_);
  packet_ = av_packet_alloc();
  if (ctx_ == nullptr || packet_ == nullptr) {
    error = "out of memory";
    return false;
  }
  // Has to be set before the encoder is opened: such containers keep codec headers in the file's
  // header, and the encoder prepares them as it opens.
  if (output->oformat->flags & AVFMT_GLOBALHEADER) ctx_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  return true;
}

bool StreamEncoder::OpenStream(std::string& error, AVDictionary** options) {
  int err = avcodec_open2(ctx_, codec_, options);
  if (err < 0) {
    error = std::string("cannot open encoder \"") + codec_->name + "\": " + AvError(err);
    return false;
  }
  stream_ = avformat_new_stream(output_, nullptr);
  if (stream_ == nullptr) {
    error = "out of memory";
    return false;
  }
  // Copied after opening, because the encoder fills in values such as its extradata only then.
  err = avcodec_parameters_from_context(stream_->codecpar, ctx_);
  if (err < 0) {
    error = "cannot describe stream: " + AvError(err);
    return false;
  }
  // A wish rather than a promise: the muxer may choose another time base when it writes the file
  // header, which is why Encode rescales each packet.
  stream_->time_base = ctx_->time_base;
  if (ctx_->codec_type == AVMEDIA_TYPE_VIDEO) {
    stream_->avg_frame_rate = ctx_->framerate;
    stream_->sample_aspect_ratio = ctx_->sample_aspect_ratio;
  }
  return true;
}

// A null frame starts draining: the loop then runs until AVERROR_EOF instead of EAGAIN. Flushing a
// second time fails, as the encoder refuses input once it is draining.
bool StreamEncoder::Encode(AVFrame* frame, std::string& error) {
  // A failed write is remembered, so later calls stop here before giving the encoder more work.
  if (writeError_ != 0) {
    error = "the output file could not be written: " + AvError(writeError_);
    return false;
  }
  int err = avcodec_send_frame(ctx_, frame);
  if (err < 0) {
    error = std::string("encoder \"") + codec_->name + "\" refused a frame: " + AvError(err);
    return false;
  }
  // One frame may yield no packet or several. Taking packets until the encoder wants input means
  // the next avcodec_send_frame is not turned away for a full output.
  for (;;) {
    err = avcodec_receive_packet(ctx_, packet_);
    if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
    if (err < 0) {
      error = std::string("encoder \"") + codec_->name + "\" failed: " + AvError(err);
      return false;
    }
    // From the encoder's ticks to the stream's. With sound at 1/48000 and a stream at 1/1000, a
    // timestamp of 1024 becomes 21.
    av_packet_rescale_ts(packet_, ctx_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    // The lock covers the write alone, so the streams can encode at the same time and wait for
    // each other only here.
    if (muxerLock_ != nullptr) {
      std::lock_guard<std::mutex> hold(*muxerLock_);
      err = av_interleaved_write_frame(output_, packet_);  // takes the packet's data
    } else {
      err = av_interleaved_write_frame(output_, packet_);
    }
    if (err < 0) {
      writeError_ = err;
      error = "cannot write to the output file: " + AvError(err);
      return false;
    }
  }
}

// ---- pictures

VideoEncoder::~VideoEncoder() {
  sws_freeContext(scaler_);
  av_frame_free(&frame_);
}

bool VideoEncoder::Open(AVFormatContext* output, const EncoderArgs& args, std::string& error) {
  if (!Find(output, AVMEDIA_TYPE_VIDEO, args.videoCodec, error)) return false;
  AVCodecContext* c = ctx();
  c->width = args.width;
  c->height = args.height;
  // One tick is one frame's duration, so timestamps simply count pictures. A frame time of
  // 1001/30000 gives a rate of 30000/1001.
  c->time_base = AVRational{args.frameTimeNum, args.frameTimeDen};
  c->framerate = AVRational{args.frameTimeDen, args.frameTimeNum};
  c->pix_fmt = ChoosePixelFormat(codec_);
  const colour::PictureColour written = OutputColour(codec_, c->pix_fmt, c->width, c->height);
  // Encoders write these into their streams (H.264 and HEVC parameters,
  // MPEG-2's sequence display extension, VP9's header) and muxers into their
  // containers (MP4 and MOV "colr", Matroska and WebM Colour).
  c->colorspace = written.matrix;
  c->color_range = written.range;
  c->color_primaries = written.primaries;
  c->color_trc = written.transfer;
  // Zero or less leaves the encoder's own default in place.
  if (args.videoBitRate > 0) c->bit_rate = args.videoBitRate;
  // For 16:9 at 720×576 this is (16 × 576) / (9 × 720) = 9216/6480, reduced to 64/45. The products
  // are made in 64 bits so that large sizes cannot overflow.
  if (args.aspectNum > 0 && args.aspectDen > 0) {
    // Display aspect to pixel aspect: (num / den) × (height / width).
    av_reduce(&c->sample_aspect_ratio.num, &c->sample_aspect_ratio.den,
              int64_t{args.aspectNum} * args.height, int64_t{args.aspectDen} * args.width, INT32_MAX);
  } else {
    // No display aspect: square pixels, written as such so that players and
    // probes show the picture in the shape of its frame.
    c->sample_aspect_ratio = AVRational{1, 1};
  }
  AVDictionary* options = nullptr;
  ApplyEncoderSpeed(c, &options);
  const bool opened = OpenStream(error, &options);
  // Freed whether or not opening worked, since entries the encoder did not take are still in it.
  av_dict_free(&options);
  if (!opened) return false;

  // The picture Write converts into. Convert and Wrap work on the caller's frames instead and
  // leave this one alone.
  frame_ = av_frame_alloc();
  if (frame_ == nullptr) {
    error = "out of memory";
    return false;
  }
  frame_->format = c->pix_fmt;
  frame_->width = c->width;
  frame_->height = c->height;
  if (av_frame_get_buffer(frame_, 0) < 0) {
    error = "out of memory";
    return false;
  }
  ringWidth_ = args.ringWidth();
  ringHeight_ = args.ringHeight();
  planar_ = args.planarPictures;
  // From here one of three routes is chosen: a plain copy, Yuv420Converter or the scaler. Convert
  // tells them apart by planar_, converter_ and scaler_, so the two early returns must leave
  // scaler_ null.
  const bool sameSize = ringWidth_ == c->width && ringHeight_ == c->height;
  // Full-range output, as for JPEG, is kept off the two direct routes even in 4:2:0, because its
  // sample values have to be rescaled.
  const bool videoRange420 = c->pix_fmt == AV_PIX_FMT_YUV420P && !written.fullRange();
  if (planar_ && sameSize && videoRange420) {
    // The ring's pictures are in the standard of their size, which is the
    // output's: copied as they are, or not at all by an encoder that copies
    // them itself.
    inPlace_ = std::string_view(codec_->name) == "libx264";
    return true;
  }
  if (!planar_ && sameSize && videoRange420 && Yuv420Converter::MatchesScalerAt(c->width, c->height)) {
    converter_ = std::make_unique<Yuv420Converter>(
        c->width, c->height,
        written.matrix == AVCOL_SPC_BT709 ? Yuv420Converter::Matrix::kBt709 : Yuv420Converter::Matrix::kBt601);
    return true;
  }
  const AVPixelFormat ringFormat = planar_ ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGRA;
  // 32-bit ring pictures are RGB; 4:2:0 ones in the standard of their size.
  const colour::PictureColour ring =
      planar_ ? colour::StandardColourFor(ringWidth_, ringHeight_) : colour::PictureColour{};
  scaler_ = colour::MakeScaler(ringWidth_, ringHeight_, ringFormat, ring, c->width, c->height, c->pix_fmt, written,
                               SWS_BICUBIC);
  if (scaler_ == nullptr) {
    error = std::string("cannot convert pictures to ") + av_get_pix_fmt_name(c->pix_fmt);
    return false;
  }
  return true;
}

bool VideoEncoder::Write(const uint8_t* frame, std::string& error) {
  // The encoder may still hold the previous picture.
  if (av_frame_make_writable(frame_) < 0) {
    error = "out of memory";
    return false;
  }
  Convert(frame, frame_);
  return Encode(frame_, error);
}

int VideoEncoder::RingPlanes(const uint8_t* frame, uint8_t* planes[4], int strides[4]) const {
  // Y, U and V one after the other, rows packed.
  return av_image_fill_arrays(planes, strides, frame, AV_PIX_FMT_YUV420P, ringWidth_, ringHeight_, 1);
}

void VideoEncoder::Convert(const uint8_t* frame, AVFrame* picture) {
  if (planar_) {
    uint8_t* planes[4];
    int strides[4];
    RingPlanes(frame, planes, strides);
    // No scaler here means Open found the ring's size, format and colour equal to the encoder's,
    // so the planes are copied row by row with just the strides differing.
    if (scaler_ != nullptr)
      sws_scale(scaler_, planes, strides, 0, ringHeight_, picture->data, picture->linesize);
    else
      av_image_copy(picture->data, picture->linesize, const_cast<const uint8_t**>(planes), strides,
                    AV_PIX_FMT_YUV420P, ringWidth_, ringHeight_);
  } else if (converter_) {
    converter_->Convert(frame, ctx()->width * 4, picture->data, picture->linesize);
  } else {
    const uint8_t* planes[1] = {frame};
    const int strides[1] = {ringWidth_ * 4};
    sws_scale(scaler_, planes, strides, 0, ringHeight_, picture->data, picture->linesize);
  }
  // Convert and Wrap share this counter, so pictures must pass through them in display order and
  // from one thread at a time.
  picture->pts = nextPts_++;
}

// One buffer reference covers the three planes, as they lie back to back in the ring's frame. If
// this returns false, `released` has not been registered and will not run, so the caller still has
// the slot to give back.
bool VideoEncoder::Wrap(const uint8_t* frame, AVFrame* picture, void (*released)(void*, uint8_t*), void* opaque) {
  const int bytes = RingPlanes(frame, picture->data, picture->linesize);
  if (bytes <= 0) return false;
  // Only read: the buffer is marked read-only.
  picture->buf[0] = av_buffer_create(picture->data[0], static_cast<size_t>(bytes), released, opaque,
                                     AV_BUFFER_FLAG_READONLY);
  if (picture->buf[0] == nullptr) return false;
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = ringWidth_;
  picture->height = ringHeight_;
  picture->pts = nextPts_++;
  return true;
}

// ---- sound

AudioEncoder::~AudioEncoder() {
  av_frame_free(&frame_);
  swr_free(&converter_);
  av_audio_fifo_free(queue_);
  // The samples are one block that starts at converted_[0], and the pointer array is a second
  // allocation. The block goes first, and the check avoids reading through a null array when Open
  // stopped early.
  if (converted_ != nullptr) av_freep(&converted_[0]);
  av_freep(&converted_);
}

bool AudioEncoder::Open(AVFormatContext* output, const EncoderArgs& args, std::string& error) {
  if (!Find(output, AVMEDIA_TYPE_AUDIO, args.audioCodec, error)) return false;
  AVCodecContext* c = ctx();
  channels_ = args.channels;
  c->sample_rate = args.sampleRate;
  c->sample_fmt = ChooseSampleFormat(codec_);
  av_channel_layout_default(&c->ch_layout, args.channels);
  // One tick is one sample, so timestamps count samples per channel.
  c->time_base = AVRational{1, args.sampleRate};
  if (args.audioBitRate > 0) c->bit_rate = args.audioBitRate;
  if (!OpenStream(error)) return false;

  // Known only once the encoder is open. Encoders that accept varying sizes, such as PCM, may
  // report 0 and get 1024 samples a frame.
  frameSamples_ = c->frame_size;
  if (frameSamples_ <= 0 || (codec_->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) frameSamples_ = 1024;

  AVChannelLayout inputLayout{};
  av_channel_layout_default(&inputLayout, args.channels);
  // Layout and rate are the same on both sides and just the sample format changes. The converter
  // therefore holds no samples back, and Finish has nothing to drain from it.
  int err = swr_alloc_set_opts2(&converter_, &c->ch_layout, c->sample_fmt, c->sample_rate, &inputLayout,
                                AV_SAMPLE_FMT_S16, args.sampleRate, 0, nullptr);
  av_channel_layout_uninit(&inputLayout);
  if (err < 0 || swr_init(converter_) < 0) {
    error = std::string("cannot convert sound to ") + av_get_sample_fmt_name(c->sample_fmt);
    return false;
  }
  // Room for two frames is a starting size: the queue grows by itself when a converted chunk does
  // not fit.
  queue_ = av_audio_fifo_alloc(c->sample_fmt, channels_, frameSamples_ * 2);
  frame_ = av_frame_alloc();
  if (queue_ == nullptr || frame_ == nullptr ||
      av_samples_alloc_array_and_samples(&converted_, nullptr, channels_, kChunkSamples, c->sample_fmt, 0) < 0) {
    error = "out of memory";
    return false;
  }
  // Set before av_frame_get_buffer, which sizes the buffers from the sample count, format and
  // layout.
  frame_->nb_samples = frameSamples_;
  frame_->format = c->sample_fmt;
  frame_->sample_rate = c->sample_rate;
  if (av_channel_layout_copy(&frame_->ch_layout, &c->ch_layout) < 0 || av_frame_get_buffer(frame_, 0) < 0) {
    error = "out of memory";
    return false;
  }
  return true;
}

bool AudioEncoder::Write(const uint8_t* pcm, int bytes, std::string& error) {
  const int sampleBytes = channels_ * 2;
  int samples = bytes / sampleBytes;
  // Stereo input of 40,000 bytes is 10,000 samples, converted as 4096, 4096 and 1808 to fit
  // converted_. With 1024-sample frames, the first two chunks give four frames apiece and the last
  // gives one, leaving 784 samples.
  while (samples > 0) {
    int chunk = std::min(samples, kChunkSamples);
    const uint8_t* in[1] = {pcm};
    int got = swr_convert(converter_, converted_, kChunkSamples, in, chunk);
    if (got < 0 || av_audio_fifo_write(queue_, reinterpret_cast<void**>(converted_), got) < got) {
      error = "cannot queue sound";
      return false;
    }
    pcm += chunk * sampleBytes;
    samples -= chunk;
    // Less than a full frame stays queued for the next Write or for Finish, because many encoders
    // accept a short frame only at the very end.
    while (av_audio_fifo_size(queue_) >= frameSamples_) {
      if (!EncodeQueued(frameSamples_, error)) return false;
    }
  }
  return true;
}

bool AudioEncoder::Finish(std::string& error) {
  // A failed write can leave several frames queued.
  for (int left = av_audio_fifo_size(queue_); left > 0; left = av_audio_fifo_size(queue_)) {
    // With 2500 samples left and frames of 1024, this encodes 1024, 1024 and 452. No Write may
    // follow, as the short frame and the flush end the stream.
    if (!EncodeQueued(std::min(left, frameSamples_), error)) return false;
  }
  return Flush(error);
}

bool AudioEncoder::EncodeQueued(int samples, std::string& error) {
  // frame_ has room for frameSamples_ samples, so a larger read would run past its buffers.
  if (samples > frameSamples_) {
    error = "more queued sound than an encoder frame holds";
    return false;
  }
  // The encoder may still hold the previous frame.
  if (av_frame_make_writable(frame_) < 0) {
    error = "out of memory";
    return false;
  }
  frame_->nb_samples = samples;  // at most the frame size it was made for
  if (av_audio_fifo_read(queue_, reinterpret_cast<void**>(frame_->data), samples) != samples) {
    error = "cannot read queued sound";
    return false;
  }
  // The timestamp is that of the frame's first sample: 0, 1024, 2048 and so on for full frames of
  // 1024.
  frame_->pts = nextPts_;
  nextPts_ += samples;
  return Encode(frame_, error);
}
