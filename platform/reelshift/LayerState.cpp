#include "LayerState.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "cutengine/CutEngine.h"

namespace reelshift::detail {

LayerState& State() {
  static LayerState state;
  return state;
}

void OnMainLoop(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void KeepConvertReason() {
  char text[2048] = {};
  State().convertReason = CutEngineConvertGetEndReason(text, sizeof text) > 0 ? text : "";
}

void DeliverEnds() {
  LayerState& state = State();
  while (state.endFunction != nullptr && state.endsPending.load() > 0) {
    state.endsPending.fetch_sub(1);
    state.endFunction();
  }
}

namespace {

// A crop dragged in the crop view: the engine's rectangle goes into the
// caller's first item (and what the engine holds), then the caller hears of it.
void TakeDraggedCrop(int id) {
  LayerState& state = State();
  if (state.settingCrop || state.mode != Mode::kPreview || state.items == nullptr || state.ids.empty() ||
      id != state.ids[0]) {
    return;
  }
  int x = 0, y = 0, w = 0, h = 0;
  if (CutEngine_GetCropRect(id, &x, &y, &w, &h) != 0) return;
  MediaItem& first = state.items[0];
  first.m_cropX = state.shadow[0].m_cropX = x;
  first.m_cropY = state.shadow[0].m_cropY = y;
  first.m_cropW = state.shadow[0].m_cropW = w;
  first.m_cropH = state.shadow[0].m_cropH = h;
  if (state.cropFunction != nullptr) state.cropFunction();
}

}  // namespace

void OnEngineMessage(int code, int argument) {
  LayerState& state = State();
  switch (code) {
    case CUTENGINE_MSG_CONVERT_END:  // export thread, or the caller's in an abort
      state.convertResult.store(argument);
      state.convertRunning.store(false);
      state.endsPending.fetch_add(1);
      OnMainLoop([] {
        KeepConvertReason();
        DeliverEnds();
      });
      break;
    case CUTENGINE_MSG_PLAY_END:  // sound thread, or the caller's in an abort
      state.previewRunning.store(false);
      break;
    case CUTENGINE_MSG_CROP_EDITED:  // main thread
      TakeDraggedCrop(argument);
      break;
    default:
      break;
  }
}

void ResetEngine() {
  LayerState& state = State();
  CutEngineDestory();
  state.mode = Mode::kIdle;
  state.items = nullptr;
  state.ids.clear();
  state.effects.clear();
  state.shadow.clear();
  state.previewRunning.store(false);
  state.convertRunning.store(false);
}

}  // namespace reelshift::detail
