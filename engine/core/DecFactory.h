// One "ffdec" child decoding one media item, and the engine's reading side of
// its frame ring and PCM ring.
//
// Owned by the item it decodes for. Init runs on the thread that activates
// the item, picture reads on the player's video thread or the export thread,
// sound reads on the audio callback or the export thread. The picture side
// and the sound side each have their own lock, so that a tick's sound never
// waits for a picture being read or drawn. Destruction may happen on any of
// those threads and never blocks on the child.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>

#include "ChildProgress.h"
#include "SharedBlock.h"
#include "ShareLayout.h"
#include "cutengine/DecoderInfo.h"

// The request for one decoder.
struct DecodeArg {
  const char* path = nullptr;
  DECODER_INFO* info = nullptr;  // copied into the options block
  int32_t videoOff = 0;
  int32_t audioOff = 0;
  int64_t start = 0;  // µs into the source
  int32_t frameTimeNum = 1;
  int32_t frameTimeDen = 10;
  int32_t sampleRate = 22050;
  int32_t channels = 2;
  int32_t bitsPerSample = 16;
  int32_t width = 0;  // largest size of the delivered frames (sizes the slots)
  int32_t height = 0;
  int32_t wantedWidth = 0;  // 32-bit pictures: the size wanted at first (0: width × height)
  int32_t wantedHeight = 0;
  int32_t pictureFormat = kPictureBgra;  // of the delivered frames (4:2:0: scaled to that size by the child)
  int32_t audioStream = 0;  // m_audioSteamId of the chosen stream
};

class DecFactory {
 public:
  DecFactory();
  virtual ~DecFactory();
  DecFactory(const DecFactory&) = delete;
  DecFactory& operator=(const DecFactory&) = delete;

  // Creates the blocks, fills the options block and starts the child. -1 when
  // neither pictures nor sound are wanted, or when a block cannot be created;
  // 0 otherwise (a child that fails to start reads as an ended file).
  int Init(const DecodeArg* arg);

  // Copies the picture at the read position (PictureBytes() bytes) into
  // `dst`: the queued picture, the last picture once the file has ended, or
  // black when none can be had in time. For pictures of the full frame size.
  void GetVideoFrame(uint8_t* dst);
  // Runs `read` on that same picture in place in its ring slot, which stays
  // the reader's until `read` returns (the child cannot reuse it, a seek or a
  // move to the next picture waits), with the size the picture has (at most
  // the size given to Init; see WantPictureSize); null when there is only
  // black (the size is then Init's). Sound reads do not wait for it.
  using PictureRead = std::function<void(const uint8_t* picture, int width, int height)>;
  void ReadVideoFrame(const PictureRead& read);
  // Asks for the 32-bit pictures decoded from now on at `width` × `height`
  // (each within the size given to Init, to which it is cut); pictures
  // already in the ring keep their size.
  void WantPictureSize(int width, int height);
  // Moves on to the next picture (once a tick). Never waits: when a read is
  // in progress, or the picture is not there yet, the move is owed and made
  // by the next read, which skips a picture that comes late; so a child that
  // falls behind shows its newest picture in time rather than every picture
  // late.
  void NextVideoFrame();
  // Fills exactly `bytes` bytes: sound, then silence for what is missing. A
  // preview read waits at most about 5 ms; the sound it went without is
  // skipped when it arrives.
  void GetAudioFrames(uint8_t* dst, int bytes);
  // Asks the child to reposition to `position` µs. 0, or -1 when stopping or
  // not started.
  int Seek(int64_t position);
  // 1 when stopping, when the child has ended, or when every ring it feeds has
  // its end flag set; else 0.
  int IsEof();
  // True once the child has delivered what a first read takes: a picture
  // (when it decodes pictures) and `soundBytes` of sound (when it decodes
  // sound), or can deliver nothing more (ended, gone, stopping). False while
  // a seek is pending. Never waits.
  bool HasFirstDelivery(int soundBytes);

  // True once the child has failed: it could not be started, it ended on its
  // own (a decoder stays alive until told to stop, also at the end of its
  // file), or it delivered nothing for the stall limit and was killed. Reads
  // then behave as at the end of the file.
  bool Failed();
  // Why the decoder failed, as one sentence naming the file ("" while it
  // has not): the file is missing or unreadable, the decoder was killed or
  // stopped delivering, or there was no shared memory for it.
  std::string FailureReason();

  // True when the child has put its last picture and its last sound in the
  // rings and the reader has taken all of it but the picture at the read
  // position: the source has nothing more, whatever its header said. False
  // while a seek is pending, when stopping or after a failure. Never waits.
  bool DeliveredAll();

  // 1 for the preview player (picture reads give up after about 10 ms, and a
  // child that falls behind delivers the newest picture it has for the
  // reader's time), 0 for an export (reads wait for the child, which
  // delivers every picture).
  void SetPreview(int preview);

  // Bytes of one delivered picture in the requested format.
  int64_t PictureBytes() const { return frameBytes_; }
  // How many decoders Init has started in this process (each a child), for
  // benchmarks and tests that check that decoders are not started in vain.
  static int64_t StartedCount() { return started_.load(); }
  pid_t ChildPid() const { return child_.load(); }
  const char* OptionsBlockName() const { return optionsName_; }
  const char* FrameBlockName() const { return frameName_; }
  const char* PcmBlockName() const { return pcmName_; }

  // How long an export read waits for a child that delivers nothing before
  // it is given up (Stalled): quiet (stopped, asleep) or working.
  using StallLimits = engine::ChildProgress::Limits;

 protected:
  // Starts the child on the filled options block: its id, 0 for none to
  // watch, -1 when it could not be started.
  virtual pid_t StartChild();
  virtual StallLimits Limits() const;

 private:
  share::ShareOpt* options() const { return static_cast<share::ShareOpt*>(optionsBlock_.data); }
  share::VideoShare* frames() const { return static_cast<share::VideoShare*>(frameBlock_.data); }
  share::AudioShare* pcm() const { return static_cast<share::AudioShare*>(pcmBlock_.data); }
  bool SeekPending() const;
  bool ChildGone();
  // Consumes the entries the reader owes up to its due one, as far as they
  // are queued. Under the lock.
  void ConsumeDue();
  void ConsumeOne();
  // An export read that waits: true when the child has delivered nothing and
  // is stuck (ChildProgress, with Limits()); it is then killed for good.
  bool Stalled(const char* what);
  void Delivered();
  void WriteBlack(uint8_t* dst) const;
  // The picture at the read position in its slot and its size, or null for
  // black. Under the lock.
  const uint8_t* PictureAtReadPosition(int* width, int* height);
  void ReleaseBlocks();
  // Tells the child that the engine asked something of it (took from a
  // ring, seeks, stops): the child sleeps on that counter while it has
  // nothing to do. After the change it is to see.
  void TellChild();
  // Logs a block that could not be created and fails with the system's
  // reason.
  void NoSharedMemory();
  // Records the first failure and its reason.
  void Fail(const std::string& reason);
  // The reason for a child that ended on its own with `status` (a wait
  // status).
  std::string EndedReason(int status) const;

  char optionsName_[64];
  char frameName_[64];
  char pcmName_[64];
  share::Block optionsBlock_;
  share::Block frameBlock_;
  share::Block pcmBlock_;
  DecodeArg request_{};
  std::atomic<pid_t> child_{0};
  std::atomic<bool> childGone_{false};
  std::mutex lock_;       // the picture side: ring position, slots, picture reads
  std::mutex soundLock_;  // the sound side (taken after lock_ where both are)
  std::mutex childLock_;  // reaping the child
  int64_t slotSize_ = 0;
  int64_t frameBytes_ = 0;
  int currentSlot_ = 0;
  int lastReleasedSlot_ = 0;
  bool consumedAny_ = false;  // a picture was consumed since the start or seek
  int ringPosition_ = 0;
  int64_t consumed_ = 0;         // entries consumed since the start or seek, under the lock
  std::atomic<int64_t> due_{0};  // entries the reader has moved on by since then
  int64_t pcmPosition_ = 0;
  int64_t soundOwed_ = 0;  // sound a preview read went without, dropped when it comes
  std::atomic<int> preview_{0};
  std::atomic<int> stop_{0};
  std::atomic<bool> failed_{false};
  std::mutex reasonLock_;
  std::string failureReason_;  // under reasonLock_
  std::mutex progressLock_;
  engine::ChildProgress progress_;  // under progressLock_
  static inline std::atomic<int64_t> started_{0};
};
