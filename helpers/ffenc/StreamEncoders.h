// The picture and sound encoders of "ffenc", each feeding one stream of the
// output file. Each encoder is used by one thread at a time (in "ffenc": the
// picture-encoding thread, the sound thread, then the main thread to finish);
// their packets meet in the muxer under the output file's one lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "EncoderArgs.h"
#include "FFmpeg.h"
#include "Yuv420Converter.h"

// One encoder and its stream: sends frames, writes every packet it gets back
// to the muxer (which interleaves the streams).
class StreamEncoder {
 public:
  StreamEncoder() = default;
  StreamEncoder(const StreamEncoder&) = delete;
  StreamEncoder& operator=(const StreamEncoder&) = delete;
  virtual ~StreamEncoder();

  // Finds the encoder by name, or the container's default for `type` when the
  // name is empty. False with a message when there is none.
  bool Find(AVFormatContext* output, AVMediaType type, const std::string& name, std::string& error);
  // Opens the encoder with its private `options` (what it does not take is
  // left in them) and adds its stream (after the caller set up ctx()).
  bool OpenStream(std::string& error, AVDictionary** options = nullptr);
  // Flushes the encoder; its last packets go to the muxer.
  bool Flush(std::string& error) { return Encode(nullptr, error); }
  // The lock held around each write into the muxer, shared by the streams of
  // one file; none by default.
  void SetMuxerLock(std::mutex* lock) { muxerLock_ = lock; }
  // The error of the first write into the output file that failed (an
  // AVERROR), or 0. Once a write has failed nothing more is encoded.
  int writeError() const { return writeError_; }

  AVCodecContext* ctx() { return ctx_; }

 protected:
  bool Encode(AVFrame* frame, std::string& error);
  const AVCodec* codec_ = nullptr;

 private:
  AVFormatContext* output_ = nullptr;
  AVCodecContext* ctx_ = nullptr;
  AVStream* stream_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::mutex* muxerLock_ = nullptr;
  int writeError_ = 0;
};

// Pictures: BGRA frames of the ring's size, converted to the encoder's format
// (by Yuv420Converter for 4:2:0 at the sizes it suits, else by the scaler);
// or 4:2:0 frames (ConvertOpts.h), copied as they are when the encoder takes
// 4:2:0 at that size, else through the scaler. Written in the standard of the
// output's size and tagged with it (PictureColour.h).
class VideoEncoder : public StreamEncoder {
 public:
  ~VideoEncoder() override;
  bool Open(AVFormatContext* output, const EncoderArgs& args, std::string& error);
  // Encodes one frame (a picture of the ring's size and format, rows
  // packed). The frame is copied before this returns.
  bool Write(const uint8_t* frame, std::string& error);

  // The two halves of Write, for a conversion thread ahead of the encoding
  // thread. Convert fills a writable frame of the encoder's format and size
  // (PictureQueue's) and stamps it as the next picture; call it in order.
  void Convert(const uint8_t* frame, AVFrame* picture);
  bool EncodePicture(AVFrame* picture, std::string& error) { return Encode(picture, error); }

  // Whether frames can go to the encoder where they lie, without a copy:
  // 4:2:0 frames at the encoder's size, for an encoder that has copied the
  // picture by the time it takes the next one (x264 copies it on the way in).
  bool TakesFramesInPlace() const { return inPlace_; }
  // In place of Convert: makes the empty `picture` show `frame` where it lies
  // and stamps it as the next picture. `released(opaque)` runs once nothing
  // holds the picture any more, so the frame's slot can be given back. False
  // when out of memory.
  bool Wrap(const uint8_t* frame, AVFrame* picture, void (*released)(void* opaque, uint8_t* data), void* opaque);

 private:
  // Points `planes` and `strides` at the planes of a 4:2:0 ring frame; its
  // size in bytes, or a negative AVERROR.
  int RingPlanes(const uint8_t* frame, uint8_t* planes[4], int strides[4]) const;

  std::unique_ptr<Yuv420Converter> converter_;
  SwsContext* scaler_ = nullptr;
  AVFrame* frame_ = nullptr;
  int64_t nextPts_ = 0;
  int ringWidth_ = 0, ringHeight_ = 0;  // the pictures the engine composes
  bool planar_ = false;                 // they are 4:2:0
  bool inPlace_ = false;                // see TakesFramesInPlace
};

// Sound: interleaved signed 16-bit PCM, converted to the encoder's sample
// format and cut into the encoder's frame size.
class AudioEncoder : public StreamEncoder {
 public:
  ~AudioEncoder() override;
  bool Open(AVFormatContext* output, const EncoderArgs& args, std::string& error);
  // Takes whole samples (bytes a multiple of channels × 2).
  bool Write(const uint8_t* pcm, int bytes, std::string& error);
  // Encodes what is left in the queue, a frame at a time (the last one may
  // be shorter), then flushes.
  bool Finish(std::string& error);

 private:
  bool EncodeQueued(int samples, std::string& error);

  SwrContext* converter_ = nullptr;
  AVAudioFifo* queue_ = nullptr;  // converted samples not yet encoded
  AVFrame* frame_ = nullptr;      // one encoder frame
  uint8_t** converted_ = nullptr;  // conversion buffer of kChunkSamples
  int frameSamples_ = 0;
  int channels_ = 0;
  int64_t nextPts_ = 0;
  static constexpr int kChunkSamples = 4096;
};
