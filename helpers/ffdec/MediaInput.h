// Opening a media file for "ffdec": local files only, its picture and sound
// streams, and their decoders.
#pragma once

#include <string>

#include "Ffmpeg.h"
#include "PictureGeometry.h"
#include "SourceColour.h"

namespace ffdec {

// The most pixels one decoded picture may have: about 160 MB as 32-bit
// pixels. A larger picture is never decoded; its size is still read.
constexpr int64_t kMaxPicturePixels = 40000000;

// The bound on a stored picture's pixels for a decoder that shrinks it by
// 2^lowres each way: the pictures it makes stay within kMaxPicturePixels.
constexpr int64_t MaxPixelsAtLowres(int lowres) { return kMaxPicturePixels << (2 * lowres); }

// Opens `path` as a local file and reads its header, nothing else may be
// opened. Null (and logged) on failure.
FormatPtr OpenLocalFile(const char* path);

class MediaInput {
 public:
  // Opens `path` as a local file. Returns false (and logs why) on failure.
  bool Open(const char* path);

  AVFormatContext* format() const { return format_.get(); }

  // The main picture stream (cover art excluded), or -1.
  int videoStream() const { return videoStream_; }
  // The stream the container would play by default, or -1.
  int bestAudioStream() const { return bestAudioStream_; }
  bool IsAudioStream(int index) const;
  // How the main picture stream is shown (zero sizes without one).
  const PictureGeometry& geometry() const { return geometry_; }
  // What the main picture stream's tags say of its colour.
  const colour::StreamColour& streamColour() const { return streamColour_; }

  // A decoder for the stream, opened, that refuses pictures of more than
  // kMaxPicturePixels; null on failure. `threads` 0 uses every core. A
  // picture decoder that can shrink while decoding makes pictures covering
  // at least `wantedWidth` × `wantedHeight` upright pixels (0: full size).
  CodecPtr OpenDecoder(int streamIndex, int threads = 0, int wantedWidth = 0, int wantedHeight = 0) const;

  // The stream time of `ts` in microseconds from the file's start.
  // AV_NOPTS_VALUE when unknown or beyond 64 bits.
  int64_t ToMicros(int streamIndex, int64_t ts) const;
  // The file's start time in microseconds (0 when unknown): its first
  // picture when that comes less than a frame after the earliest stream.
  int64_t startMicros() const { return startMicros_; }
  // The length of the file in microseconds (0 when unknown).
  int64_t DurationMicros() const;

 private:
  // Sound often begins a little before the first picture (its encoder's
  // priming, a muxer's offset). Counted from the sound, every picture would
  // fall between two output frames and be shown up to a frame late; counted
  // from the first picture, pictures and sound keep together, and the sound
  // before it (less than a frame) is left out.
  void StartAtFirstPicture();

  FormatPtr format_;
  int videoStream_ = -1;
  int bestAudioStream_ = -1;
  int64_t startMicros_ = 0;
  PictureGeometry geometry_;
  colour::StreamColour streamColour_;
};

}  // namespace ffdec
