// Turns a project into pictures and sound one tick at a time: activates the
// items under the current time, asks the tracks for their pictures and sound,
// applies the transitions, blends the overlay track over the main track,
// draws the captions and mixes the three tracks' sound.
//
// The common base of the preview player and the export, which own the clock:
// they set the time, call NextTime, then ProcessFrame and ProcessAudio. The
// player calls NextTime and ProcessAudio from its audio callback and
// ProcessFrame from its video thread; the export calls all three from its
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FreshPages.h"
#include "SubtitleList.h"
#include "Transitionlist.h"
#include "Videolist.h"

class CVideoManager;

class CTimeLineBase {
 public:
  // ProcessFrame's wait mode of a preview, which the tracks keep between uses.
  static constexpr int kPreviewWaitMode = 1;

  CTimeLineBase() = default;
  virtual ~CTimeLineBase();
  CTimeLineBase(const CTimeLineBase&) = delete;
  CTimeLineBase& operator=(const CTimeLineBase&) = delete;

  // Takes the project's lists (before Init).
  void SetProject(const CVideoManager& project);

  // `pictureFrames` 32-bit frames of width x height are kept: three to
  // compose, one to show pictures that are not composed, none for none.
  // False, and nothing to play or export, when there is no memory for them.
  [[nodiscard]] bool Init(int num, int den, int sampleRate, int channels, int bits, int width, int height,
                          int pictureFrames = 3);
  // The tracks' activation pass at the current time. When a track has more
  // items on at once than it composes (CVideolist::kComposedItems), one line
  // in the engine's log says how many are left out, once until every track
  // is within them again.
  void NextTime();
  // Sets every track's look-ahead (see CVideolist::SetStartAhead).
  void SetStartAhead(int64_t micros);
  // Starts the decoders of the items that begin at the current time or
  // within the look-ahead, in wait mode `waitMode`, ahead of the first
  // NextTime at that time.
  void StartDecodersAhead(int waitMode);
  // Composes the picture at the current time into the output frame; wait mode
  // 1 for the preview, 0 for an export (reads wait for their decoders).
  // `target` (frameBytes(), e.g. an encoder's ring slot) is then the output
  // frame itself, composed in place; its old contents are never read.
  // Without `secondPicture` the second frame (secondFrame()) is left as it
  // was unless a transition on screen needs it: an export shows only the
  // output frame.
  void ProcessFrame(int waitMode, unsigned char* target = nullptr, bool secondPicture = true);
  // Writes the main track's current picture as its decoder delivers it
  // (CVideolist::GetPlainPicture; black without a main track) into
  // `target`, for an export whose main track delivers `format` pictures of
  // the frame size and nothing else edits them (reads wait for decoders).
  void ProcessPlainFrame(unsigned char* target, int32_t format);
  // Mixes `bytes` (at most chunkBytes()) of sound at the current time.
  void ProcessAudio(int bytes);
  void UnInit();
  // Why the media of an item on any track could not be decoded, naming its
  // file, or "" (an export that meets one fails).
  std::string DecodingFailure();
  // Ends the clips whose media has run out at `t`, `minShortfall` µs or more
  // before their ends (CVideolist::EndItemsWithoutMedia): a sentence for
  // each, naming its file and times.
  std::vector<std::string> EndClipsWithoutMedia(int64_t t, int64_t minShortfall);
  // Where to go on from `t`: `t` itself, or, when nothing is on at `t` but
  // clips past the end of their media, the next time anything begins or
  // such a clip ends (the timeline's end at the latest).
  int64_t NextTimeWithMedia(int64_t t);

  std::atomic<int64_t> currentTime{0};
  int64_t duration() const { return duration_; }
  unsigned char* outputFrame() const { return outputFrame_; }
  unsigned char* secondFrame() const { return secondFrame_; }
  unsigned char* outputAudio() const { return outputAudio_; }
  int frameBytes() const { return frameBytes_; }
  int chunkBytes() const { return chunkBytes_; }
  int64_t byteRate() const { return byteRate_; }
  bool initialised() const { return initialised_.load() != 0; }

  std::shared_ptr<CVideolist> mainTrack, overlayTrack, audioTrack;
  std::shared_ptr<CTransitionlist> transitions;
  std::shared_ptr<CSubtitleList> captions;

 protected:
  share::PageBuffer frames_[3];
  std::vector<unsigned char> audio_[3];
  unsigned char* outputFrame_ = nullptr;
  unsigned char* secondFrame_ = nullptr;
  unsigned char* outputAudio_ = nullptr;
  int frameBytes_ = 0;
  int width_ = 0, height_ = 0;
  int chunkBytes_ = 0;
  int64_t byteRate_ = 0;
  int64_t duration_ = 0;
  int channels_ = 2;
  int bits_ = 16;
  std::atomic<int> initialised_{0};

 private:
  void SayItemsLeftOut(int64_t t);
  std::atomic<bool> leftOutSaid_{false};
};
