// The exported preview and message functions over the one preview player.
#include <QWidget>
#include <functional>
#include <memory>

#include "EngineGlobals.h"
#include "PreviewPlayer.h"
#include "TimeLineRender.h"
#include "VideoManager.h"
#include "XDebug.h"
#include "cutengine/CutEngine.h"

// Puts the exported preview calls onto a single player held in one global pointer. A start removes
// the old player, finds the project, item or file to play, and passes a lambda to StartPlayer,
// which publishes and starts a new player. Pause, seek, volume and the getters go through
// WithPlayer, which returns the failure value when the pointer is null. Editing code reaches the
// same pointer through hooks, which test it at every call because they outlive any one player.
CTimeLineRender* g_TimeLineRender = nullptr;

namespace engine {

// The pointer is cleared before the delete, so a hook or call made while the destructor joins the
// drawing thread and closes the sound device finds no player.
void DeletePreviewPlayer() {
  CTimeLineRender* player = g_TimeLineRender;
  g_TimeLineRender = nullptr;
  delete player;
}

}  // namespace engine

namespace {

// The editing functions reach the player through these hooks.
const bool kHooksInstalled = [] {
  engine::PlayerHooks& hooks = engine::Hooks();
  hooks.destroyPlayer = &engine::DeletePreviewPlayer;
  hooks.playerExists = [] { return g_TimeLineRender != nullptr; };
  // Passing true also forgets the overlay selection, so the next overlay-edit picture reloads the
  // show rectangle from the item.
  hooks.requestRedraw = [] {
    if (g_TimeLineRender != nullptr) g_TimeLineRender->RequestRedraw(true);
  };
  // Must run before the item is freed: the player keeps a raw pointer to its crop item and the
  // drawing thread reads it.
  hooks.itemDeleting = [](const CVideoItem* item) {
    if (g_TimeLineRender != nullptr) g_TimeLineRender->ForgetItem(item);
  };
  // The rectangle is in 406 × 258 frame units. With sourceStored the item's own crop is left
  // alone, so its exact source pixels are not rounded through those units.
  hooks.cropChanged = [](int id, int x, int y, int width, int height) {
    if (g_TimeLineRender != nullptr) g_TimeLineRender->SetCrop(x, y, width, height, id, /*sourceStored=*/true);
  };
  hooks.setPlayerCallback = [](CutEngineMsgCallback callback) {
    if (g_TimeLineRender != nullptr) g_TimeLineRender->Messages().SetCallback(callback);
  };
  hooks.setPlayerMsgWindow = [](void* window) {
    if (g_TimeLineRender != nullptr) g_TimeLineRender->Messages().SetWindow(window);
  };
  // The stopped player stays published: duration and current time still answer, while seek, volume
  // and bitmap calls return -1.
  hooks.abortPlayer = [] {
    if (g_TimeLineRender != nullptr) g_TimeLineRender->abort();
  };
  return true;
}();

// No exception leaves the interface.
template <class Result, class Work>
Result Guarded(Result failure, Work&& work) {
  try {
    return work();
  } catch (const std::exception& e) {
    WriteLog1(3, "preview: %s\n", e.what());
  } catch (...) {
    WriteLog1(3, "preview: unexpected failure\n");
  }
  return failure;
}

// Creates, publishes and starts a new player; a failed start leaves none.
int StartPlayer(const std::function<int(CTimeLineRender&)>& start) {
  // The caller must have deleted the previous player, since the global is overwritten here. The
  // unique pointer owns the new one until its start returns 0; after release the global is the
  // only owner.
  auto player = std::make_unique<CTimeLineRender>();
  g_TimeLineRender = player.get();
  if (start(*player) != 0) {
    g_TimeLineRender = nullptr;
    return -1;
  }
  player.release();
  return 0;
}

// What every timeline start does first: no single-file project, no player.
void ClearForStart() {
  // Runs before the callers look up project or item, so a start that then fails on an unknown id
  // has still ended the previous preview.
  engine::DestroyTempProject();
  engine::DeletePreviewPlayer();
}

// Callers check g_VideoManager first, as it is dereferenced here. The hosts must have been QWidget
// pointers when they became void*, because the cast back adjusts nothing.
int StartTimeline(CTimeLineRender::Mode mode, int64_t start, CTimeLineRender::EndRule rule, int64_t end,
                  CVideoItem* cropItem, void* host, void* secondHost) {
  return StartPlayer([&](CTimeLineRender& player) {
    return player.StartTimeline(*g_VideoManager, mode, start, rule, end, cropItem, static_cast<QWidget*>(host),
                                static_cast<QWidget*>(secondHost));
  });
}

// Mode 3 from the item's start, to the project's or the item's end.
int StartItem(int id, void* host, void* secondHost, CTimeLineRender::EndRule rule) {
  ClearForStart();
  if (g_VideoManager == nullptr) return -1;
  CVideoItem* item = g_VideoManager->SearchItem(id);
  if (item == nullptr) return -1;
  return StartTimeline(CTimeLineRender::kCropEdit, item->start, rule, 0, item, host, secondHost);
}

template <class Result, class Work>
Result WithPlayer(Result failure, Work&& work) {
  if (g_TimeLineRender == nullptr) return failure;
  return Guarded(failure, [&] { return work(*g_TimeLineRender); });
}

}  // namespace

int CutEngine_Play(const char* path, DECODER_INFO* info, void* host, int kind) {
  return Guarded(-1, [&] {
    if (path == nullptr || *path == '\0' || info == nullptr) return -1;
    auto singleFile = std::make_unique<CVideoManager>();
    singleFile->mainTrack = std::make_shared<CVideolist>();
    const int id = singleFile->mainTrack->AddVideoItem(path, info, 0, 0, info->m_Duration, kind);
    // Refused arguments return above and leave the current preview playing; a file the track did
    // not accept is only detected after the old preview is gone.
    engine::DeletePreviewPlayer();
    engine::DestroyTempProject();
    if (id < 0 || singleFile->mainTrack->SearchItem(id) == nullptr) return -1;
    // The global owns the single-file project from here, and keeps it even when the player's start
    // returns failure, until the next start destroys it.
    g_TempVideoManager = singleFile.release();
    return StartPlayer([&](CTimeLineRender& player) {
      return player.StartSingleFile(*g_TempVideoManager, static_cast<QWidget*>(host));
    });
  });
}

int CutEngineRender(int64_t start, void* host, void* secondHost) {
  return Guarded(-1, [&] {
    ClearForStart();
    if (g_VideoManager == nullptr) return -1;
    return StartTimeline(CTimeLineRender::kTimeline, start, CTimeLineRender::EndRule::ProjectEnd, 0, nullptr, host,
                         secondHost);
  });
}

int CutEngineRender3(int64_t start, int64_t end, void* host, void* secondHost) {
  return Guarded(-1, [&] {
    ClearForStart();
    if (g_VideoManager == nullptr) return -1;
    // An end below 1 leaves the project's end in force. Start 2000000 with end 5000000 plays three
    // seconds; an end of 1 or more that is not after the start gives -1.
    return StartTimeline(CTimeLineRender::kTimeline, start, CTimeLineRender::EndRule::GivenEnd, end, nullptr, host,
                         secondHost);
  });
}

int CutEngineRender2(int id, void* host) {
  return Guarded(-1, [&] {
    ClearForStart();
    if (g_VideoManager == nullptr) return -1;
    CVideoItem* item = g_VideoManager->SearchItem(id);
    if (item == nullptr) return -1;
    // No item is passed on: the player edits whichever item is current on the overlay track.
    return StartTimeline(CTimeLineRender::kOverlayEdit, item->start, CTimeLineRender::EndRule::GivenEnd, item->end,
                         nullptr, host, nullptr);
  });
}

int CutEngineRender_Item(int id, int, void* host, void* secondHost) {
  return Guarded(-1, [&] { return StartItem(id, host, secondHost, CTimeLineRender::EndRule::ProjectEnd); });
}

int CutEngineRender_Item2(int id, int, void* host, void* secondHost) {
  // The item's end is copied when the player starts, so moving it later does not move the stop.
  return Guarded(-1, [&] { return StartItem(id, host, secondHost, CTimeLineRender::EndRule::CropItemEnd); });
}

int CutEngineRender_Item3(void) { return 0; }

int CutEngineRenderPause(void) {
  return WithPlayer(-1, [](CTimeLineRender& player) {
    const int result = player.Pause();
    // Must follow Pause, which drops a pending redraw request.
    player.RequestRedraw(true);  // the paused picture is drawn again
    return result;
  });
}

int CutEngineRenderResume(void) {
  return WithPlayer(-1, [](CTimeLineRender& player) { return player.Resume(); });
}

int CutEngineRenderSeek(int64_t t) {
  // A target less than one second away only resumes: at 5000000, seeking to 5600000 returns 0
  // without moving. A negative time, or one at or past the duration, gives -1.
  return WithPlayer(-1, [t](CTimeLineRender& player) { return player.Seek(t); });
}

int64_t CutEngineRenderGetDuration(void) {
  // The failure value sets the result type. A plain -1 would make it int, which cannot hold times
  // above 2147483647 µs, about 35 minutes.
  return WithPlayer(int64_t{-1}, [](CTimeLineRender& player) { return player.duration(); });
}

int64_t CutEngineRenderGetCurrent(void) {
  return WithPlayer(int64_t{-1}, [](CTimeLineRender& player) { return player.currentTime.load(); });
}

int CutEngineRenderSetVolume(int volume) {
  return WithPlayer(-1, [volume](CTimeLineRender& player) { return player.SetVolume(volume); });
}

int CutEngineRenderGetVolume(void) {
  return WithPlayer(-1, [](CTimeLineRender& player) { return player.GetVolume(); });
}

int CutEngineGetCurrentBitmap(void** pixels, int* width, int* height, int* stride, int* order) {
  // Waits up to two seconds for a drawing in progress, then gives -1.
  return WithPlayer(-1, [&](CTimeLineRender& player) {
    return player.GetCurrentBitmap(pixels, width, height, stride, order);
  });
}
