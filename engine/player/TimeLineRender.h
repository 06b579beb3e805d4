// The preview player: plays the project, a stretch of it, one item or a single
// file into one or two preview views, with sound. Its clock is the sound
// output: each time the tick of sound (1/30 s) queued last has been used up,
// the output's callback runs one tick (mix the next 1/30 s, advance the time,
// ask for a picture); the video thread composes the picture and hands it to
// the views, which draw each one as it comes.
//
// Threads: the main thread starts, pauses, resumes, seeks, edits the
// rectangle, aborts and destroys; the audio thread (the output's callback)
// runs every tick but the first of a start and the one of a seek, which run on
// the main thread; the video thread composes and hands frames to the views.
// No wait on any of them is unbounded: the tick lock serialises ticks, the
// render lock (waited for with a time limit off the main thread) covers a
// composition and its drawing.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioRender.h"
#include "EngineMessages.h"
#include "TimeLineBase.h"
#include "VideoRender.h"
#include "cutengine/CutEngineRender.h"

class CVideoManager;
class CVideoItem;

class CTimeLineRender : public CTimeLineBase {
 public:
  enum Mode { kTimeline = 0, kSingleFile = 1, kOverlayEdit = 2, kCropEdit = 3 };

  // How a timeline start finds its end.
  enum class EndRule { ProjectEnd, GivenEnd, CropItemEnd };

  // Figures for measuring the player (read from any thread).
  struct Stats {
    std::atomic<int64_t> ticks{0};
    std::atomic<int64_t> latePictures{0};  // a tick found the previous picture not yet shown
    std::atomic<int64_t> longestTickNs{0};
    // The tick that started a decoder and the one after it.
    std::atomic<int64_t> longestActivatingTickNs{0};
    // The parts of a tick outside activations: mixing the sound, advancing
    // the tracks.
    std::atomic<int64_t> longestMixNs{0};
    std::atomic<int64_t> longestAdvanceNs{0};
  };

  CTimeLineRender();
  ~CTimeLineRender() override;

  // Mode 0, 2 or 3 on the project from `start`; `end` for EndRule::GivenEnd
  // (the project's end when below 1); `cropItem` for modes 3. 0 or -1.
  int StartTimeline(const CVideoManager& project, Mode mode, int64_t start, EndRule rule, int64_t end,
                    CVideoItem* cropItem, QWidget* host, QWidget* secondHost);
  // Mode 1: plays the one-item track of a single-file project. 0 or -1.
  int StartSingleFile(const CVideoManager& singleFile, QWidget* host);

  int Pause();
  int Resume();
  int Seek(int64_t t);
  // The rectangle (frame units) edited in the view (id 0) or through the
  // engine interface (the item's id). `sourceStored`: the item already holds
  // the crop in source pixels, exactly as the caller gave it; the frame
  // units only move the view's rectangle (converting back would truncate).
  void SetCrop(int x, int y, int width, int height, int id, bool sourceStored = false);
  int GetCurrentBitmap(void** pixels, int* width, int* height, int* stride, int* order);
  void abort();
  int SetVolume(int volume);
  int GetVolume() const;

  // Stops editing the item when it is the crop item; returns once no thread
  // reads it. The last edit picture stays on screen. Main thread.
  void ForgetItem(const CVideoItem* item);

  // Ask for the current picture again; -1 also reloads the overlay selection.
  void RequestRedraw(bool reloadSelection);
  // The player's message callback and window.
  engine::MessageSlot& Messages() { return messages_; }

  int mode() const { return mode_; }
  bool stopped() const { return stopped_.load() != 0; }
  bool paused() const { return paused_.load() != 0; }
  int64_t frameIndex() const { return frameIndex_.load(); }
  const Stats& stats() const { return stats_; }
  void ResetLongestTick() {
    stats_.longestTickNs.store(0);
    stats_.longestMixNs.store(0);
    stats_.longestAdvanceNs.store(0);
  }
  AudioRender* audioOutput() const { return audio_.get(); }
  render::VideoRender* firstView() const { return view1_.get(); }
  render::VideoRender* secondView() const { return view2_.get(); }

  // One tick; the audio output's tick function.
  int OnTick();

 private:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };

  int StartRender();
  void VideoProcess();
  // Composes the picture at the current time and hands it to the views.
  void ComposeAndDraw();
  // Paused, or at the end: the picture on screen stays there.
  bool StandsStill() const;
  // Whether every decoder of the pictures on screen has delivered one.
  bool PicturesDelivered();
  void LetIdleSoundGo();
  void DrawPicture();
  void DrawEditPicture(unsigned char* picture);
  int NextDashPhase();
  void LoadEditRect(bool toView);
  void SetRedraw(int request);
  bool WaitFlagClear(const std::atomic<int>& flag, int limitMs);
  // Caller's thread, before the first tick of a start or a seek.
  void WaitForFirstDelivery();
  static int TickThunk(void* self) { return static_cast<CTimeLineRender*>(self)->OnTick(); }
  static Rect Clamped(Rect r);

  int mode_ = kTimeline;
  std::unique_ptr<AudioRender> audio_;
  // Lets the sound device go once the player has been paused, or at its end,
  // a while (LetIdleSoundGo). Main thread.
  QTimer soundIdle_;
  std::unique_ptr<render::VideoRender> view1_;
  std::unique_ptr<render::VideoRender> view2_;
  QPointer<QWidget> host1_;
  QPointer<QWidget> host2_;
  bool hasSecondView_ = false;
  std::atomic<int> stopped_{0};
  int dashCounter_ = 0;
  std::mutex rectLock_;  // the edit rectangle, written on the main thread, read while drawing
  Rect editRect_{};
  std::atomic<int> redraw_{0};
  std::mutex redrawLock_;
  std::condition_variable redrawWake_;
  std::thread videoThread_;
  std::mutex renderLock_;
  std::mutex tickLock_;
  bool decoderJustStarted_ = false;  // under the tick lock
  std::atomic<int> inTick_{0};
  std::atomic<int> drawing_{0};
  // The last picture was composed before a decoder on screen had delivered.
  std::atomic<bool> pictureLate_{false};
  // Mode 3: the item whose crop is edited, dropped when the time passes its
  // end or when it is deleted. Every use holds the lock, so that a deletion
  // waits for the use in progress.
  std::mutex cropLock_;
  CVideoItem* cropItem_ = nullptr;
  int64_t itemEnd_ = 0;
  std::vector<unsigned char> frameCopy_;
  std::vector<unsigned char> editPicture_;  // the last edit picture, without marks
  std::vector<unsigned char> shownPicture_;  // what the first view is handed
  std::atomic<int> overlaySelection_{-1};
  std::atomic<int> quitting_{0};
  std::atomic<int> paused_{0};
  std::atomic<int> busy_{0};
  std::atomic<int> threadEnded_{1};
  std::atomic<int64_t> frameIndex_{0};
  engine::MessageSlot messages_;
  std::atomic<int64_t> requestedPicture_{0};
  std::atomic<int64_t> shownSerial_{0};
  Stats stats_;
};
