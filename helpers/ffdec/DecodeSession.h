// One decoding run of "ffdec": pictures at a constant frame time and sound in
// the requested format, written into the engine's frame ring and PCM ring from
// a start position, with seeks, until the engine stops it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Ffmpeg.h"
#include "MediaInput.h"
#include "ShownPicture.h"
#include "RingWriter.h"
#include "SharedBlock.h"

namespace ffdec {

class DecodeSession {
 public:
  DecodeSession(share::ShareOpt* options, const char* optionsName);
  ~DecodeSession();

  // Runs until the engine stops the decoder or goes away. Returns the exit
  // status of the process.
  int Run();

 private:
  // A decoded picture (a reference to the decoder's buffers): it is
  // converted straight into its ring slot once the slot is free.
  using Picture = std::shared_ptr<AVFrame>;
  // `count` ring entries of one picture: a gap in the source's timestamps,
  // however long, stays one entry here.
  struct PendingPicture {
    Picture picture;
    bool isNew;     // the first of them puts the picture in a slot; false: repeats
    int64_t count;  // ring entries still to put, at least 1
  };

  bool Setup();
  void Restart(int64_t position);
  bool StopRequested();
  // Sleeps until the engine's action counter moves from `seenActions`.
  void WaitForTheEngine(int32_t seenActions);
  void FinishSeek();

  bool FlushPictures();
  // The picture at the front of those waiting: the reader has moved past all
  // its entries and reached the first of a newer one.
  bool Superseded() const;
  // New pictures at the size the reader now wants (32-bit pictures).
  void FollowWantedSize();
  // While the reader is well ahead of the pictures decoded, and for a
  // preview's pictures before its start position, pictures no other depends
  // on are not decoded (`packet`: the next one sent).
  void FollowReader(const AVPacket& packet);
  // A preview that has moved past the first time of the current picture is
  // given it at once, for every entry it has passed, instead of once the next
  // picture is decoded: a decoder that falls behind shows the newest picture
  // it has.
  void DeliverLateCurrent();
  // The source time (µs) of the entry a preview reader shows now.
  int64_t ReaderTime() const;
  // Passes a picture packet to the decoder, or over it (PassOver).
  void DecodePicturePacket(const AVPacket* packet);
  // True for a picture packet left undecoded: while a preview's reader is
  // more than a few frames past the packet's time and a key picture lies
  // between them, the packets up to the last key picture at or before the
  // reader's time (found in the file's index).
  bool PassOver(const AVPacket& packet);
  // The tests' pace (VideoShare::paceEntries): waits until the reader has
  // moved on far enough for the next picture packet.
  void KeepPace();
  bool FlushSound();
  bool NeedMoreInput() const;
  // Sound in the ring and waiting for it (silence counted).
  int64_t SoundAhead() const;
  // Less than half a second of sound is ahead: sound comes before pictures.
  bool SoundShort() const;
  // Reads a packet; a picture packet is queued rather than decoded at once
  // when `queuePictures` (or when others wait before it).
  void ReadInput(bool queuePictures);
  bool DecodeQueuedPicture();
  void EndOfPictureInput();
  void Decode(AVCodecContext* decoder, const AVPacket* packet, bool video);

  void OnPicture(AVFrame* frame);
  void EndOfPictures();
  void ShowCurrentUntil(int64_t time);
  void EmitPictures(int64_t count);
  int64_t FirstIndexAtOrAfter(int64_t time) const;
  int64_t FrameTimeMicros() const;  // one output frame

  void OnSound(AVFrame* frame);
  // Keeps the sound on the source's clock: silence for a gap in its
  // timestamps, sound dropped where they step back.
  // `at`: the frame's time in microseconds (AV_NOPTS_VALUE when unknown).
  void FollowSoundClock(const AVFrame& frame, int64_t at);
  void EndOfSound();
  int64_t SoundBytes(int64_t micros) const;
  void AppendSound(const uint8_t* data, int64_t bytes);
  // Silence after all the sound that waits (held as a count).
  void AppendSilence(int64_t bytes);
  bool EnsureResampler(const AVFrame* frame);
  // Sound decoded and waiting for room in the ring.
  int64_t PendingSoundBytes() const { return static_cast<int64_t>(soundPending_.size()) - soundHead_; }

  void MarkPicturesEnded();
  void MarkSoundEnded();

  share::ShareOpt* options_;
  std::string optionsName_;
  pid_t parent_ = 0;

  // The request, checked.
  std::string path_;
  int64_t start_ = 0;
  bool wantPictures_ = false;
  bool wantSound_ = false;
  int frameNum_ = 1, frameDen_ = 10;
  int width_ = 0, height_ = 0;  // largest delivered (shown) size: the slots'
  int shownWidth_ = 0, shownHeight_ = 0;  // the size new pictures are delivered at
  int32_t pictureFormat_ = kPictureBgra;  // of the delivered pictures
  int64_t frameBytes_ = 0;
  ShownPictureConverter shown_;  // decoded pictures into slots, as shown
  int sampleRate_ = 22050, channels_ = 2;
  int bytesPerSampleFrame_ = 4;

  share::Block frameBlock_;
  share::Block pcmBlock_;
  std::unique_ptr<FrameRingWriter> frames_;
  std::unique_ptr<PcmRingWriter> pcm_;

  MediaInput input_;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  CodecPtr videoDecoder_;
  CodecPtr audioDecoder_;
  SwrPtr resampler_;
  int resamplerRate_ = 0;
  int resamplerFormat_ = -1;
  AVChannelLayout resamplerLayout_{};
  PacketPtr packet_;
  FramePtr frame_;

  // Pictures: the one shown at the next output time, and those waiting for
  // room in the ring.
  int64_t base_ = 0;         // source position of output index 0 (µs)
  int64_t outputIndex_ = 0;  // next output time index
  FramePtr current_;         // last decoded picture at or before the next output time
  int64_t currentAt_ = 0;
  int64_t currentDuration_ = 0;
  Picture currentPicture_;  // a reference to current_, once emitted
  bool currentIsNew_ = false;
  std::deque<PendingPicture> pendingPictures_;
  int pendingNewPictures_ = 0;
  int picturesHigh_ = 24;  // new pictures that may wait, by their size
  // Picture packets read while enough pictures wait, not yet decoded.
  std::deque<PacketPtr> queuedPictures_;
  int64_t queuedPictureBytes_ = 0;
  int64_t skipToKey_ = AV_NOPTS_VALUE;  // passing over picture packets up to this key picture (its dts)
  int64_t picturePackets_ = 0;  // sent to the decoder since the start or the last seek
  bool picturesDecoded_ = false;  // the decoder has given its last picture
  bool picturesEnded_ = false;    // end flag set by us

  // Sound waiting for room in the ring: first silence (a count, never held
  // as bytes), then decoded sound, with the silence of gaps in its
  // timestamps between (counts, each before the byte of soundPending_ at
  // `at`).
  struct SoundGap {
    int64_t at;
    int64_t bytes;
  };
  int64_t silencePendingBytes_ = 0;
  std::vector<uint8_t> soundPending_;
  int64_t soundHead_ = 0;
  std::deque<SoundGap> soundGaps_;
  int64_t soundGapBytes_ = 0;  // their sum
  bool soundStarted_ = false;  // first sound after a start or seek placed
  int64_t soundNextAt_ = 0;    // source time (µs) the next decoded sound should start at
  int64_t soundDropBytes_ = 0;
  bool soundDecoded_ = false;
  bool soundEnded_ = false;
  bool soundUnusable_ = false;  // its sound cannot be converted: the decoder ends

  bool inputExhausted_ = false;
  bool hasRead_ = false;
  int stopCheckCounter_ = 0;
  bool lookForBlock_ = false;  // a wait ended: the options block may be gone
};

}  // namespace ffdec
