// The export: renders the whole project, frame by frame and chunk by chunk,
// into the encoder helper "ffenc" through a frame ring and a PCM ring in
// shared memory, optionally split into parts of a fixed length (one encoder
// process and one pair of blocks per part), showing every twentieth frame in
// a preview view, and reporting its end as message 1001.
//
// Threads: the main thread starts the export (TimeLineConverter_Convert),
// reads its times, sets its preview flag, aborts and deletes it; the export
// thread composes, fills the rings, starts the encoders of later parts and
// waits for them. The export waits on its encoder (to get ready, to take
// from the rings, to finish its file) for as long as the encoder gets on with
// its work; only one that makes no progress for a long stretch is ended.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgress.h"
#include "EngineMessages.h"
#include "ExportOutcome.h"
#include "OutputIdentity.h"
#include "SharedBlock.h"
#include "TimeLineBase.h"
#include "cutengine/ConvertOpts.h"

class QWidget;
namespace render {
class VideoRender;
}

class CTimeLineConverter : public CTimeLineBase {
 public:
  using Clock = std::chrono::steady_clock;
  CTimeLineConverter();
  ~CTimeLineConverter() override;  // aborts a running export

  // Starts the export of `project` with `options` (868 bytes, copied),
  // previewing in `view` when given. 0 once the first encoder is ready and
  // the thread runs, or once the thread runs and waits on for an encoder
  // that is still starting after EncoderLimits::startOnCaller (its failure
  // then ends the export as failed, with message 1001); -1 (logged, with its
  // reason) otherwise: a frame size that cannot be encoded, a split part
  // whose file already exists or whose name does not fit, blocks that cannot
  // be created, an encoder that does not start.
  int TimeLineConverter_Convert(const CVideoManager& project, const ConvertOpts& options, QWidget* view);

  // Stops a running export at the next frame (the encoder still finishes its
  // file, which is then removed, and 1001 is sent), waits for the thread
  // (bounded), then releases the preview, the composition and the blocks.
  // Main thread.
  void abort();

  // Whether an export of a plain timeline may hand the encoder the decoders'
  // 4:2:0 pictures (see UsesPlanarFrames); on by default. Takes effect at the
  // next TimeLineConverter_Convert; tests turn it off to force composing.
  static void AllowPlanarFrames(bool allow) { allowPlanar_.store(allow); }
  static bool PlanarFramesAllowed() { return allowPlanar_.load(); }
  // True when this export hands the encoder 4:2:0 pictures as the main
  // track's decoder delivers them, scaled to the output size, instead of
  // composing 32-bit frames: the timeline is plain (PlainTimeline) and the
  // output size even. Set by TimeLineConverter_Convert.
  bool UsesPlanarFrames() const { return pictureFormat_ == kPictureYuv420; }

  // How long the export waits on its encoder. A slow encoder on a busy
  // machine is no failure: it is waited for while it progresses (takes from
  // the rings, writes its file) or works (runs, waits to run, uses processor
  // time); only one neither progressing nor working for `quiet`, or working
  // without progress for `working`, is ended, and the export fails saying so.
  struct EncoderLimits {
    // The caller's own wait for the first encoder to get ready; after it the
    // export thread waits on (so the caller can cancel meanwhile).
    std::chrono::milliseconds startOnCaller;
    std::chrono::milliseconds quiet;
    std::chrono::milliseconds working;
  };
  static EncoderLimits DefaultEncoderLimits();
  // Takes effect at the next TimeLineConverter_Convert (main thread); tests
  // shorten the limits.
  static void SetEncoderLimits(const EncoderLimits& limits);

  void SetPreviewFlag(int flag) { previewFlag_.store(flag); }
  engine::MessageSlot& messages() { return messages_; }
  int partIndex() const { return partIndex_.load(); }
  // Why the export failed or is incomplete (ExportOutcome::Reason).
  std::string EndReason() const { return outcome_.Reason(); }

  // How many parts an export of `duration` µs split every `splitLength` µs at
  // frames of num/den s writes (1 without splitting).
  static int PartCount(int64_t duration, int64_t splitLength, int num, int den);
  // Bytes of sound due by the end of frame `frameIndex` (counted from 0), in
  // whole sample frames of `sampleBytes`: the running total keeps the sound
  // exactly in step with the pictures however long the export runs.
  static int64_t SoundTarget(int64_t frameIndex, int64_t byteRate, int num, int den, int64_t sampleBytes);

 private:
  void checkConvertOpt();
  // True when nothing edits the pictures of the main track's clips at the
  // output size W × H: no overlay clips, transitions or captions, and every
  // main-track clip shows its own picture filling the frame
  // (CVideolist::ShowsPlainPictures).
  bool PlainTimeline(int W, int H) const;
  // Checks that every part name the export will write is free (a link, also
  // one that leads nowhere, takes its name). 0, or -1 with the failure
  // naming the first one taken.
  int CheckPartNames();
  // Creates the blocks and starts the encoder of the current part, waiting
  // until it is ready (AwaitReady). `first`: the first part, started by the
  // caller: the decoders for time 0 start alongside the encoder, and the
  // wait ends after EncoderLimits::startOnCaller. 0 ready, 1 still starting
  // (first part only), -1 failed (recorded) or cancelled.
  int converter_init(bool first = false);
  // Waits for the started encoder to get ready, until `until`, while it
  // lives and is not stuck (EncoderStuck) and the export is not cancelled.
  // 0 ready, 1 still starting at `until`, -1 failed (recorded) or cancelled
  // (the encoder is then gone and the blocks released).
  int AwaitReady(Clock::time_point until);
  // Kills the current encoder and releases the blocks, keeping what it
  // created as the part's (for RemoveOutputs).
  void GiveUpEncoder();
  // The encoder's clocks start now (EncoderStuck).
  void WatchEncoder();
  // Whether encoder `pid` makes no progress (see EncoderLimits) while it is
  // `doing` something; the failure is recorded once it is stuck.
  bool EncoderStuck(pid_t pid, const char* doing);
  // What changes as the encoder progresses: the rings' counters and the
  // size and time of change of its file.
  uint64_t EncoderProgressMark() const;
  void converter_UnInit(bool composition);
  void ThreadEntry();
  // The end of one part: end flags, then the encoder is waited for. False
  // (with the outcome recorded) when it did not finish its file well, or,
  // when `check`, when its file is not where it was written (CheckPart).
  bool EndPart(bool check);
  // Records the failure of an encoder that ended with `exitCode` while it
  // wrote the current part.
  void EncoderEnded(int exitCode);
  // A part the encoders wrote: its path, the identity of the file the
  // encoder created there, and its size once its encoder finished it.
  struct WrittenPart {
    std::string path;
    share::FileIdentity identity;
    int64_t bytes = -1;
  };
  // The identity of the file the current part's encoder created, from the
  // blocks, where it leaves it before it says it is ready; unknown before.
  share::FileIdentity EncoderOutput() const;
  // Takes the current part's file (EncoderOutput) as one of the export's:
  // when its encoder got ready, or ended before that but after it created
  // its file.
  void RememberPart();
  // Whether `part` is still at its path, the same file and whole; the
  // failure, naming the file or its folder, is recorded otherwise.
  bool CheckPart(const WrittenPart& part);
  // Before an export is told as finished: every part it wrote is checked
  // again (a folder removed late in a split export takes the earlier parts).
  bool CheckAllParts();
  // The time after the frame at `frameTime` (+ what was left out): clips
  // whose media has run out end there, and a stretch of nothing but such
  // clips is left out (`skipped` grows by it).
  int64_t NextFrameTime(int64_t frameTime, int64_t& skipped);
  bool mediaEnded_ = false;  // a clip of this export ended where its media did
  // A cancelled or failed export leaves no file: the files its encoders
  // created are removed, each said in the log. Only those: a file that had
  // a part's name before its encoder could create it stays. With
  // `keepFinished` (a failed split export) the finished parts still whole
  // stay too, and the reason names them.
  void RemoveOutputs(bool keepFinished = false);
  bool WriteSound(const uint8_t* pcm, int64_t bytes, int& position);
  // Waits until the frame ring's next slot is free (see WaitForRoom).
  bool WaitForFreeSlot();
  // Hands the picture composed in `slot` to the encoder as ring entry `entry`.
  void QueueFrame(int slot, int entry);
  // Waits until `hasRoom` holds, sleeping on the ring's counter `word` (the
  // encoder wakes us as it takes from the ring). False when the export is
  // aborted, when the encoder has ended, or when the ring has not moved for a
  // long time.
  template <typename HasRoom>
  bool WaitForRoom(HasRoom hasRoom, int32_t& word, const char* ring);

  ConvertOpts options_{};
  CodecOpts codec_{};
  char basePath_[256] = {};
  QWidget* view_ = nullptr;
  std::unique_ptr<render::VideoRender> renderer_;
  share::Block frameBlock_;
  share::Block pcmBlock_;
  uint8_t* slots_[16] = {};
  std::thread thread_;
  std::atomic<int> abort_{0};
  std::atomic<int> hurry_{0};       // the abort gave up waiting: kill the encoder
  EncoderLimits limits_ = DefaultEncoderLimits();
  static EncoderLimits nextLimits_;  // main thread
  bool starting_ = false;  // the thread waits for the first encoder to get ready
  engine::ChildProgress encoderProgress_;  // export thread (the caller's before it runs)
  uint64_t progressMark_ = 0;
  Clock::time_point nextMark_{};
  std::atomic<bool> threadDone_{false};
  std::atomic<int> previewFlag_{1};
  std::atomic<int> partIndex_{0};
  int composeWidth_ = 0, composeHeight_ = 0;  // the composition (see OutputPicture.h)
  int32_t pictureFormat_ = kPictureBgra;  // of the encoder's frame ring
  int64_t ringPictureBytes_ = 0;          // one picture in it
  static std::atomic<bool> allowPlanar_;
  int64_t splitLength_ = 0;        // 0: no splitting
  int64_t nextSplit_ = 0;
  engine::ExportOutcome outcome_;
  std::vector<std::string> outputs_;  // the parts' names, free when their encoders started
  std::vector<WrittenPart> parts_;    // every part whose encoder created its file
  engine::MessageSlot messages_{true};  // keeps an end sent before the callback
};

// The current export, or null (main thread).
extern CTimeLineConverter* g_TimeLineConverter;
