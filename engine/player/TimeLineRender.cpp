#include "TimeLineRender.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "EditMarks.h"
#include "EngineState.h"
#include "PreviewFormat.h"
#include "VideoItem.h"
#include "VideoManager.h"
#include "XDebug.h"
#include "cutengine/CutEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::kPreviewHeight;
using engine::kPreviewWidth;

constexpr int kFrameBytes = kPreviewWidth * kPreviewHeight * 4;
// A seek nearer than this only resumes.
constexpr int64_t kSeekReposition = 1000000;
// Bounds of the waits that must not hang their thread.
constexpr auto kTickRenderWait = std::chrono::milliseconds(100);
constexpr auto kMainRenderWait = std::chrono::milliseconds(2000);
constexpr int kPauseWaitMs = 1000;
constexpr auto kIdleVideoWait = std::chrono::seconds(1);
// How soon a picture composed before its decoders delivered is looked at
// again while nothing else asks for one (a paused preview, or one at its end).
constexpr auto kLatePictureWait = std::chrono::milliseconds(20);
// A player paused (or at its end) this long lets its sound device go, taken
// again when it plays on: a pause of a moment, as in a seek, keeps it.
constexpr int kSoundIdleMs = 2000;
// A start or a seek waits this long at most for the decoders of the items on
// screen to deliver their first picture and sound.
constexpr auto kFirstDeliveryWait = std::chrono::milliseconds(2000);

// A lock taken within a time limit, trying every millisecond (a plain mutex:
// the thread sanitizer does not follow a timed mutex's timed wait).
bool TryLockFor(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!lock.try_lock()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void RaiseToAtLeast(std::atomic<int64_t>& value, int64_t candidate) {
  int64_t seen = value.load();
  while (candidate > seen && !value.compare_exchange_weak(seen, candidate)) {
  }
}

// One axis of an edited rectangle in source pixels. `start` and `length` are
// the edit in frame units, `before` and `beforeLength` the rectangle before
// it; `sourceStart` and `sourceLength` the crop it showed. An edge the edit
// left where it was keeps its exact source position, a moved rectangle of the
// same size keeps its source length, and the frame's last pixel (the
// rectangle's limit, see Clamped) stands for the picture's far edge, so that
// dragging one corner never shifts the opposite edges by a rounding.
struct CropSpan {
  int start = 0;
  int length = 0;
};
CropSpan CropSpanInSource(int start, int length, int before, int beforeLength, int sourceStart,
                                           int sourceLength, int source, int frame) {
  auto toSource = [&](int v) {
    if (v >= frame - 1) return source;
    return static_cast<int>((int64_t{std::max(v, 0)} * source + frame / 2) / frame);
  };
  int first = 0, last = 0;
  if (length == beforeLength && start != before) {
    last = start + length >= frame - 1 ? source : std::min(toSource(start) + sourceLength, source);
    first = last - sourceLength;
  } else {
    first = start == before ? sourceStart : toSource(start);
    last = start + length == before + beforeLength ? sourceStart + sourceLength : toSource(start + length);
  }
  first = std::clamp(first, 0, source);
  last = std::clamp(last, first, source);
  return {first, last - first};
}

// The item's crop in frame units (its source size, 406 × 258 when unknown).
void SourceSize(CVideoItem& item, int* sw, int* sh) {
  *sw = item.info().m_Width > 0 ? item.info().m_Width : kPreviewWidth;
  *sh = item.info().m_Height > 0 ? item.info().m_Height : kPreviewHeight;
}

}  // namespace

CTimeLineRender::CTimeLineRender() {
  ++engine::PreviewPlayerCount();
  // Main thread, as Pause and Resume.
  soundIdle_.setSingleShot(true);
  soundIdle_.setInterval(kSoundIdleMs);
  QObject::connect(&soundIdle_, &QTimer::timeout, [this] { LetIdleSoundGo(); });
}

CTimeLineRender::~CTimeLineRender() {
  quitting_.store(1);
  stopped_.store(1);
  SetRedraw(-1);
  {
    std::lock_guard<std::mutex> hold(cropLock_);
    cropItem_ = nullptr;
  }
  if (videoThread_.joinable()) videoThread_.join();
  // The device is closed before anything its callback reaches goes away.
  audio_.reset();
  {
    std::lock_guard<std::mutex> hold(tickLock_);
    view1_.reset();
    view2_.reset();
    std::vector<unsigned char>().swap(frameCopy_);
  }
  UnInit();
  --engine::PreviewPlayerCount();
}

CTimeLineRender::Rect CTimeLineRender::Clamped(Rect r) {
  if (!(r.width < kPreviewWidth - r.x)) r.width = kPreviewWidth - 1 - r.x;
  if (!(r.height < kPreviewHeight - r.y)) r.height = kPreviewHeight - 1 - r.y;
  return r;
}

int CTimeLineRender::StartTimeline(const CVideoManager& project, Mode mode, int64_t start, EndRule rule, int64_t end,
                                   CVideoItem* cropItem, QWidget* host, QWidget* secondHost) {
  busy_.store(1);
  mode_ = mode;
  SetProject(project);
  host1_ = host;
  host2_ = secondHost;
  if (host == nullptr || start < 0) {
    busy_.store(0);
    return -1;
  }
  {
    std::lock_guard<std::mutex> hold(cropLock_);
    cropItem_ = cropItem;
  }
  itemEnd_ = cropItem != nullptr ? cropItem->end.load() : 0;
  if (!Init(engine::kPreviewFrameNum, engine::kPreviewFrameDen, engine::kPreviewSampleRate,
            engine::kPreviewChannels, engine::kPreviewBits, kPreviewWidth, kPreviewHeight)) {
    busy_.store(0);
    return -1;
  }
  frameCopy_.assign(kFrameBytes, 0);
  currentTime.store(start);
  frameIndex_.store(engine::PreviewTickIndex(start));
  if (rule == EndRule::GivenEnd && end >= 1) duration_ = end;
  if (rule == EndRule::CropItemEnd) duration_ = itemEnd_;
  const int result = duration_ > start && StartRender() == 0 ? 0 : -1;
  busy_.store(0);
  return result;
}

int CTimeLineRender::StartSingleFile(const CVideoManager& singleFile, QWidget* host) {
  mode_ = kSingleFile;
  mainTrack = singleFile.mainTrack;
  host1_ = host;
  host2_ = nullptr;
  busy_.store(1);
  currentTime.store(0);
  frameIndex_.store(0);
  if (!Init(engine::kPreviewFrameNum, engine::kPreviewFrameDen, engine::kPreviewSampleRate,
            engine::kPreviewChannels, engine::kPreviewBits, kPreviewWidth, kPreviewHeight)) {
    busy_.store(0);
    return -1;
  }
  frameCopy_.assign(kFrameBytes, 0);
  const int result = StartRender();
  busy_.store(0);
  return result;
}

int CTimeLineRender::StartRender() {
  audio_ = std::make_unique<AudioRender>(&CTimeLineRender::TickThunk, this);
  if (audio_->AudioRenderInit(engine::kPreviewSampleRate, engine::kPreviewChannels, engine::kPreviewBits,
                              engine::kPreviewTickFrames) != 0) {
    audio_.reset();
    return -1;
  }
  view1_ = std::make_unique<render::VideoRender>();
  if (view1_->VideoView_init(host1_.data(), kPreviewWidth, kPreviewHeight, 0) != 0) {
    WriteLog1(3, "preview: no view can be made (a GUI application is needed)\n");
    view1_.reset();
    audio_.reset();
    return -1;
  }
  view1_->DrawEachFrame();
  view1_->SetRectEditedHandler([this](int x, int y, int w, int h) { SetCrop(x, y, w, h, 0); });
  hasSecondView_ = false;
  if (!host2_.isNull() && mode_ != kOverlayEdit) {
    view2_ = std::make_unique<render::VideoRender>();
    view2_->VideoView_init(host2_.data(), kPreviewWidth, kPreviewHeight, 1);
    view2_->DrawEachFrame();
    hasSecondView_ = true;
  }
  editPicture_.assign(kFrameBytes, 0);
  shownPicture_.assign(kFrameBytes, 0);
  LoadEditRect(true);

  // The items under the start become active and their first picture is
  // shown before the clock starts; the first tick then queues their sound
  // from the start on.
  NextTime();
  WaitForFirstDelivery();
  {
    std::lock_guard<std::mutex> render(renderLock_);
    ComposeAndDraw();
  }
  paused_.store(0);
  OnTick();
  audio_->StartOutput();
  SetRedraw(0);
  videoThread_ = std::thread(&CTimeLineRender::VideoProcess, this);
  return 0;
}

// Loads the edit rectangle of the item the view edits, at a start.
void CTimeLineRender::LoadEditRect(bool toView) {
  bool loaded = false;
  Rect r;
  int sw = kPreviewWidth, sh = kPreviewHeight;
  auto fromCrop = [&](CVideoItem& item) {
    SourceSize(item, &sw, &sh);
    r = {static_cast<int>(int64_t{item.cropX} * kPreviewWidth / sw),
         static_cast<int>(int64_t{item.cropY} * kPreviewHeight / sh),
         static_cast<int>(int64_t{item.cropWidth} * kPreviewWidth / sw),
         static_cast<int>(int64_t{item.cropHeight} * kPreviewHeight / sh)};
    loaded = true;
  };
  if (mode_ == kCropEdit && hasSecondView_) {
    std::lock_guard<std::mutex> hold(cropLock_);
    if (cropItem_ != nullptr) fromCrop(*cropItem_);
  } else if (mode_ == kSingleFile && hasSecondView_ && mainTrack) {
    mainTrack->WithCurrentItem([&](CVideoItem& item, int) { fromCrop(item); });
  } else if (mode_ == kOverlayEdit && overlayTrack) {
    overlayTrack->WithCurrentItem([&](CVideoItem& item, int index) {
      r = {item.showX, item.showY, item.showWidth, item.showHeight};
      overlaySelection_.store(index);
      loaded = true;
    });
  }
  if (!loaded) return;
  r = Clamped(r);
  {
    std::lock_guard<std::mutex> hold(rectLock_);
    editRect_ = r;
  }
  // The crop views show the item's whole source picture, in its own shape.
  if (toView && view1_ && mode_ != kOverlayEdit) view1_->SetPictureAspect(double(sw) / sh);
  if (toView && view1_) view1_->SetCropRect(r.x, r.y, r.width, r.height, sw, sh);
}

int CTimeLineRender::OnTick() {
  if (quitting_.load() != 0) return -1;
  // Paused or stopped: no sound is queued; the output then plays silence.
  if (paused_.load() != 0 || stopped_.load() != 0) return -1;
  const auto began = Clock::now();
  std::lock_guard<std::mutex> hold(tickLock_);
  inTick_.store(1);
  int result = -1;
  bool ended = false;
  // The tick that starts a decoder and the next one, whose first sound read
  // waits for the new child, are measured apart.
  bool startedDecoder = decoderJustStarted_;
  decoderJustStarted_ = false;
  if (quitting_.load() == 0) {
    if (mode_ == kCropEdit) {
      std::lock_guard<std::mutex> crop(cropLock_);
      if (cropItem_ != nullptr && cropItem_->end <= currentTime.load()) cropItem_ = nullptr;
    }
    if (currentTime.load() < duration_ && stopped_.load() == 0) {
      ProcessAudio(engine::kPreviewTickBytes);
      // The output is started by the start itself, outside the tick lock.
      audio_->QueueWave(outputAudio(), outputAudio() != nullptr ? engine::kPreviewTickBytes : 0);
      const auto mixed = Clock::now();
      const int64_t index = ++frameIndex_;
      currentTime.store(engine::PreviewTickTime(index));
      if (paused_.load() == 0 && stopped_.load() == 0) {
        // The block counter, raised atomically by every new decoder.
        const int32_t blocksBefore = std::atomic_ref<int32_t>(i_name_count).load();
        NextTime();
        if (std::atomic_ref<int32_t>(i_name_count).load() != blocksBefore) startedDecoder = decoderJustStarted_ = true;
        if (!startedDecoder) {
          RaiseToAtLeast(stats_.longestMixNs, std::chrono::nanoseconds(mixed - began).count());
          RaiseToAtLeast(stats_.longestAdvanceNs, std::chrono::nanoseconds(Clock::now() - mixed).count());
        }
        if (requestedPicture_.load() > shownSerial_.load()) ++stats_.latePictures;
        ++requestedPicture_;
        SetRedraw(1);
      }
      result = 0;
    } else if (stopped_.load() == 0) {
      // The end: a drawing in progress finishes first (for a bounded time).
      // (A tick that finds the player stopped by an abort sends nothing: the
      // abort sends the one 1002.)
      std::unique_lock<std::mutex> render(renderLock_, std::defer_lock);
      if (TryLockFor(render, kTickRenderWait)) render.unlock();
      ended = true;
    }
  }
  inTick_.store(0);
  const int64_t took = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - began).count();
  ++stats_.ticks;
  RaiseToAtLeast(startedDecoder ? stats_.longestActivatingTickNs : stats_.longestTickNs, took);
  // The end goes out once the tick that found it is over and counted.
  if (ended) {
    messages_.Send(CUTENGINE_MSG_PLAY_END, 0);
    // Nothing plays from here on: the device may go (the timer is the main
    // thread's).
    QMetaObject::invokeMethod(&soundIdle_, "start", Qt::QueuedConnection);
  }
  return result;
}

void CTimeLineRender::SetRedraw(int request) {
  {
    std::lock_guard<std::mutex> hold(redrawLock_);
    // Leaving (-1) is final.
    if (request == -1 || redraw_.load() != -1) redraw_.store(request);
  }
  redrawWake_.notify_all();
}

void CTimeLineRender::RequestRedraw(bool reloadSelection) {
  if (reloadSelection) overlaySelection_.store(-1);
  SetRedraw(1);
}

void CTimeLineRender::VideoProcess() {
  threadEnded_.store(0);
  // Warm the decoders up with a few pictures that are not shown.
  for (int i = 0; i < 5 && redraw_.load() != -1; ++i) {
    std::lock_guard<std::mutex> render(renderLock_);
    ProcessFrame(1);
  }
  std::chrono::milliseconds lateWait = kLatePictureWait;
  for (;;) {
    const int request = redraw_.load();
    if (request == -1) break;
    if (request == 0) {
      // Nothing asked for (paused, or between ticks): sleep until a tick, a
      // redraw or the end asks. Every request is stored under the lock and
      // notified, so none is missed; the limit is only a safety net. A
      // still picture that lacked a decoder's picture is composed again, at
      // the same time, once that decoder has delivered; the wait grows while
      // it stays late (a decoder may hang for good).
      const bool late = pictureLate_.load() && StandsStill();
      {
        std::unique_lock<std::mutex> wait(redrawLock_);
        redrawWake_.wait_for(wait, late ? lateWait : kIdleVideoWait, [this] { return redraw_.load() != 0; });
      }
      if (!late || redraw_.load() != 0) continue;
      std::lock_guard<std::mutex> render(renderLock_);
      if (!PicturesDelivered()) {
        lateWait = std::min<std::chrono::milliseconds>(lateWait * 2, kIdleVideoWait);
        continue;
      }
    }
    lateWait = kLatePictureWait;
    drawing_.store(1);
    const int64_t serial = requestedPicture_.load();
    {
      std::lock_guard<std::mutex> hold(redrawLock_);
      if (redraw_.load() == 1) redraw_.store(0);
    }
    {
      std::lock_guard<std::mutex> render(renderLock_);
      ComposeAndDraw();
    }
    shownSerial_.store(serial);
    drawing_.store(0);
  }
  threadEnded_.store(1);
}

// Under the render lock.
void CTimeLineRender::ComposeAndDraw() {
  // Only a picture that stays on screen is watched (while playing, the next
  // tick composes anyway): no per-picture look at the decoders. Looked at
  // before the reads, so that a picture delivered in between is composed
  // again, never missed.
  const bool delivered = !StandsStill() || PicturesDelivered();
  ProcessFrame(1);
  DrawPicture();
  pictureLate_.store(!delivered);
}

bool CTimeLineRender::StandsStill() const {
  return paused_.load() != 0 || currentTime.load() >= duration_;
}

// Under the render lock.
bool CTimeLineRender::PicturesDelivered() {
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get()})
    if (track != nullptr && !track->HasFirstDelivery(0)) return false;
  return true;
}

int CTimeLineRender::NextDashPhase() {
  const int phase = (dashCounter_ + 1) % 4;
  ++dashCounter_;
  return phase;
}

// Dims the edit picture around the rectangle, draws the dashed frame and
// hands the result to the first view. The picture itself stays unmarked.
void CTimeLineRender::DrawEditPicture(unsigned char* picture) {
  Rect r;
  {
    std::lock_guard<std::mutex> hold(rectLock_);
    r = editRect_;
  }
  std::memcpy(shownPicture_.data(), picture, kFrameBytes);
  rect_32bpp(shownPicture_.data(), r.x, r.y, r.x + r.width, r.y + r.height, kPreviewWidth, kPreviewHeight);
  Line_rect_32bpp(shownPicture_.data(), kPreviewWidth, kPreviewHeight, r.x, r.y, kPreviewWidth - (r.x + r.width),
                  kPreviewHeight - (r.y + r.height), NextDashPhase());
  view1_->PutFrame(shownPicture_.data());
}

// Runs on the video thread under the render lock.
void CTimeLineRender::DrawPicture() {
  unsigned char* out = outputFrame();
  if (out == nullptr || !view1_) return;
  switch (mode_) {
    case kTimeline:
      if (!hasSecondView_) view1_->PutFrame(out);
      return;
    case kSingleFile:
    case kCropEdit: {
      if (!hasSecondView_) {
        view1_->PutFrame(out);
        return;
      }
      if (dashCounter_ > 1000) dashCounter_ = 0;
      if (mode_ == kSingleFile) {
        if (secondFrame() != nullptr) std::memcpy(editPicture_.data(), secondFrame(), kFrameBytes);
      } else {
        // The crop item's whole source picture; once the item is dropped,
        // the last one stays.
        std::lock_guard<std::mutex> crop(cropLock_);
        if (cropItem_ != nullptr && secondFrame() != nullptr) {
          cropItem_->GetVideoBuffer(nullptr, secondFrame());
          std::memcpy(editPicture_.data(), secondFrame(), kFrameBytes);
        }
      }
      DrawEditPicture(editPicture_.data());
      if (view2_) view2_->PutFrame(out);
      return;
    }
    case kOverlayEdit: {
      if (!overlayTrack) return;
      int64_t selectedEnd = -1;
      overlayTrack->WithCurrentItem([&](CVideoItem& item, int index) {
        selectedEnd = item.end;
        if (index == overlaySelection_.load()) return;
        overlaySelection_.store(index);
        Rect r = Clamped({item.showX, item.showY, item.showWidth, item.showHeight});
        {
          std::lock_guard<std::mutex> hold(rectLock_);
          editRect_ = r;
        }
        view1_->PostCropRect(r.x, r.y, r.width, r.height);
      });
      if (dashCounter_ > 1000) dashCounter_ = 0;
      std::memcpy(shownPicture_.data(), out, kFrameBytes);
      if (currentTime.load() <= selectedEnd) {
        Rect r;
        {
          std::lock_guard<std::mutex> hold(rectLock_);
          r = editRect_;
        }
        Line_rect_32bpp(shownPicture_.data(), kPreviewWidth, kPreviewHeight, r.x, r.y,
                        kPreviewWidth - (r.x + r.width), kPreviewHeight - (r.y + r.height), NextDashPhase());
      }
      view1_->PutFrame(shownPicture_.data());
      return;
    }
  }
}

void CTimeLineRender::WaitForFirstDelivery() {
  const auto deadline = Clock::now() + kFirstDeliveryWait;
  auto ready = [this] {
    for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
      if (track != nullptr && !track->HasFirstDelivery(engine::kPreviewTickBytes)) return false;
    return true;
  };
  while (!ready()) {
    if (Clock::now() > deadline) {
      WriteLog1(2, "preview: a decoder delivered nothing in time; the preview starts without it\n");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool CTimeLineRender::WaitFlagClear(const std::atomic<int>& flag, int limitMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  while (flag.load() != 0) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(10));
  }
  return true;
}

int CTimeLineRender::Pause() {
  {
    std::lock_guard<std::mutex> hold(redrawLock_);
    if (redraw_.load() == 1) redraw_.store(0);
  }
  if (busy_.load() != 0) return -1;
  paused_.store(1);
  if (stopped_.load() != 0 || !audio_) return -1;
  audio_->Pause();
  // Bounded: a tick or a drawing that is stuck does not hang the caller.
  if (!WaitFlagClear(inTick_, kPauseWaitMs)) WriteLog1(2, "preview: pause went on past a tick in progress\n");
  if (!WaitFlagClear(drawing_, kPauseWaitMs)) WriteLog1(2, "preview: pause went on past a drawing in progress\n");
  soundIdle_.start();
  return 0;
}

void CTimeLineRender::LetIdleSoundGo() {
  if (stopped_.load() != 0 || !audio_) return;
  if (!StandsStill()) return;  // playing
  // The close waits for the callback in progress: never for a tick, or for
  // the sound of a tick that began before the pause (it stops after it).
  if (inTick_.load() != 0 || audio_->Playing()) {
    soundIdle_.start();
    return;
  }
  audio_->SuspendOutput();
}

int CTimeLineRender::Resume() {
  if (paused_.load() == 0) return 0;
  soundIdle_.stop();
  paused_.store(0);
  if (stopped_.load() != 0 || !audio_) return -1;
  audio_->Resume();
  return 0;
}

int CTimeLineRender::Seek(int64_t t) {
  if (stopped_.load() != 0 || t < 0 || t >= duration_) return -1;
  if (std::llabs(currentTime.load() - t) < kSeekReposition) {
    Resume();
    return 0;
  }
  Pause();
  std::unique_lock<std::mutex> render(renderLock_, std::defer_lock);
  if (!TryLockFor(render, kMainRenderWait)) {
    WriteLog1(3, "preview: seek gave up waiting for the picture in progress\n");
    Resume();
    return -1;
  }
  busy_.store(1);
  if (!audio_->Playing()) audio_->Reset();
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track != nullptr) track->Seek(t);
  WaitForFirstDelivery();
  currentTime.store(t);
  frameIndex_.store(engine::PreviewTickIndex(t));
  // The seek's own tick queues the sound at t (and restarts the output).
  paused_.store(0);
  OnTick();
  soundIdle_.stop();
  audio_->Resume();
  SetRedraw(1);
  busy_.store(0);
  return 0;
}

void CTimeLineRender::SetCrop(int x, int y, int width, int height, int id, bool sourceStored) {
  if (stopped_.load() != 0) return;
  Rect before;
  {
    std::lock_guard<std::mutex> hold(rectLock_);
    before = editRect_;
    editRect_ = {x, y, width, height};
  }
  int reported = 0;
  int sw = kPreviewWidth, sh = kPreviewHeight;
  bool otherItem = false;
  // The item's crop in source pixels.
  auto storeCrop = [&](CVideoItem& item) {
    if (id > 0 && id != item.id) {
      otherItem = true;
      return;
    }
    SourceSize(item, &sw, &sh);
    reported = item.id;
    if (sourceStored) return;
    const CropSpan across = CropSpanInSource(x, width, before.x, before.width, item.cropX, item.cropWidth, sw,
                                             kPreviewWidth);
    const CropSpan down = CropSpanInSource(y, height, before.y, before.height, item.cropY, item.cropHeight, sh,
                                           kPreviewHeight);
    item.cropX = across.start;
    item.cropWidth = across.length;
    item.cropY = down.start;
    item.cropHeight = down.length;
  };
  switch (mode_) {
    case kCropEdit: {
      std::lock_guard<std::mutex> crop(cropLock_);
      if (cropItem_ != nullptr) storeCrop(*cropItem_);
      break;
    }
    case kSingleFile:
      if (mainTrack) mainTrack->WithCurrentItem([&](CVideoItem& item, int) { storeCrop(item); });
      break;
    case kOverlayEdit:
      if (overlayTrack) {
        overlayTrack->WithCurrentItem([&](CVideoItem& item, int) {
          if (id > 0 && id != item.id) {
            otherItem = true;
            return;
          }
          item.showX = x;
          item.showY = y;
          item.showWidth = x + width >= kPreviewWidth - 1 ? kPreviewWidth - x : width;
          item.showHeight = y + height >= kPreviewHeight - 1 ? kPreviewHeight - y : height;
          reported = item.id;
        });
      }
      break;
    default:
      break;
  }
  if (otherItem) return;
  Rect clamped;
  {
    std::lock_guard<std::mutex> hold(rectLock_);
    editRect_ = Clamped(editRect_);
    clamped = editRect_;
  }
  if (id > 0 && view1_) view1_->SetCropRect(clamped.x, clamped.y, clamped.width, clamped.height, sw, sh);
  SetRedraw(1);
  messages_.Send(mode_ == kOverlayEdit ? CUTENGINE_MSG_SHOW_RECT_EDITED : CUTENGINE_MSG_CROP_EDITED, reported);
}

void CTimeLineRender::ForgetItem(const CVideoItem* item) {
  std::lock_guard<std::mutex> hold(cropLock_);
  if (item != nullptr && cropItem_ == item) cropItem_ = nullptr;
}

int CTimeLineRender::GetCurrentBitmap(void** pixels, int* width, int* height, int* stride, int* order) {
  if (stopped_.load() != 0 || pixels == nullptr || width == nullptr || height == nullptr || stride == nullptr ||
      order == nullptr || frameCopy_.size() != static_cast<size_t>(kFrameBytes)) {
    return -1;
  }
  {
    std::unique_lock<std::mutex> render(renderLock_, std::defer_lock);
    if (!TryLockFor(render, kMainRenderWait)) return -1;
    const unsigned char* out = outputFrame();
    if (out == nullptr) return -1;
    std::memcpy(frameCopy_.data(), out, kFrameBytes);
  }
  *pixels = frameCopy_.data();
  *width = kPreviewWidth;
  *height = kPreviewHeight;
  *stride = kPreviewWidth * 4;
  if (*order == 1) {
    for (size_t i = 0; i < frameCopy_.size(); i += 4) std::swap(frameCopy_[i], frameCopy_[i + 2]);
  } else {
    *order = 0;
  }
  return 0;
}

void CTimeLineRender::abort() {
  Pause();
  soundIdle_.stop();
  stopped_.store(1);
  // A stopped player plays nothing more: its device goes now. A tick that
  // began just before the pause may have queued its sound after it (and so
  // marked the sound as playing again); once that tick is over, no tick
  // queues anything (they see the stop), and the sound is paused again. Only
  // a tick still in progress after the wait keeps the device (the close
  // would wait for it); then it goes with the player.
  if (audio_ && WaitFlagClear(inTick_, kPauseWaitMs)) {
    audio_->Pause();
    audio_->SuspendOutput();
  }
  SetRedraw(-1);
  // The drawing in progress finishes; its reads give up within a bounded time.
  if (videoThread_.joinable()) videoThread_.join();
  {
    std::lock_guard<std::mutex> render(renderLock_);
    view1_.reset();
    view2_.reset();
  }
  messages_.Send(CUTENGINE_MSG_PLAY_END, 0);
}

int CTimeLineRender::SetVolume(int volume) {
  if (stopped_.load() != 0 || !audio_) return -1;
  audio_->SetVolume(volume);
  return 0;
}

int CTimeLineRender::GetVolume() const {
  if (stopped_.load() != 0 || !audio_) return -1;
  return audio_->GetVolume();
}
