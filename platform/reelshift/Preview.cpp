// The preview functions of the converter layer and its live edits.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EngineProject.h"
#include "LayerState.h"
#include "cutengine/CutEngine.h"

using reelshift::MediaItem;
using reelshift::detail::LayerState;
using reelshift::detail::Mode;
using reelshift::detail::State;

namespace {

bool Previewing() { return State().mode == Mode::kPreview; }

// Brings every field the caller changed in its items to the engine.
void SyncEdits() {
  LayerState& state = State();
  // Lowered before the early return below, so that a sync which finds no preview does not block
  // the scheduling of later ones.
  state.syncScheduled = false;
  // This may run from the event loop after the preview was aborted or replaced by a conversion.
  if (!Previewing() || state.items == nullptr) return;
  for (size_t i = 0; i < state.ids.size(); ++i) {
    MediaItem now;
    // One snapshot serves both the comparison and the new shadow, so the shadow matches what was
    // compared.
    std::memcpy(&now, &state.items[i], sizeof now);
    reelshift::detail::PushChanges(state.shadow[i], now, state.ids[i], &state.effects[i], &state.settingCrop);
    state.shadow[i] = now;
  }
}

}  // namespace

// Ends the previous run before checking the arguments, so a refused call leaves the layer idle. On
// success the layer keeps the pointer to the items, not just a copy: the array must stay valid
// until Reelshift_Abort or the next reset, because live edits are read from it and dragged crops
// written to it.
int Reelshift_Render(MediaItem* items, void* view, int width, int height, int count, void* cropView, int cropWidth,
                     int cropHeight) {
  try {
    LayerState& state = State();
    CutEngineAbort();
    reelshift::detail::ResetEngine();
    if (items == nullptr || count < 1 || count > reelshift::kMaxItems) return -1;
    reelshift::detail::ProjectItems project;
    std::string refused;  // a preview has no reason to tell
    if (!reelshift::detail::BuildProject(items, count, &project, &refused)) {
      reelshift::detail::ResetEngine();
      return -1;
    }
    // With a crop view the engine is started on the first item and gets both views; without one it
    // renders the whole project from position 0.
    const int started = cropView != nullptr ? CutEngineRender_Item(project.ids[0], 0, cropView, view)
                                            : CutEngineRender(0, view, nullptr);
    if (started != 0) {
      reelshift::detail::ResetEngine();
      return -1;
    }
    state.mode = Mode::kPreview;
    state.previewRunning.store(true);
    state.items = items;
    state.ids = project.ids;
    state.effects = project.effects;
    // The shadow starts as what BuildProject has just sent, so the first sync pushes nothing but
    // later changes.
    state.shadow.assign(items, items + count);
    CutEngineSetMsgCallback(reelshift::detail::OnEngineMessage);
    return 0;
  } catch (...) {
    return -1;
  }
}

// Sends the first item's crop at once and leaves the other edits to a queued SyncEdits. A width or
// height of zero or less skips the crop but still schedules the sync.
void Reelshift_Render_SetCrop(int x, int y, int width, int height) {
  try {
    LayerState& state = State();
    if (!Previewing() || state.items == nullptr || state.ids.empty()) return;
    if (width > 0 && height > 0) {
      state.settingCrop = true;
      CutEngine_SetCropRect(state.ids[0], x, y, width, height);
      state.settingCrop = false;
      // With the shadow updated, the sync does not send this crop again when the caller's item
      // holds the same four values.
      MediaItem& shadow = state.shadow[0];
      shadow.m_cropX = x;
      shadow.m_cropY = y;
      shadow.m_cropW = width;
      shadow.m_cropH = height;
    }
    // The caller rewrites its other fields around this call: they are read
    // once it has returned to the event loop.
    if (!state.syncScheduled) {
      // Several calls before the event loop turns share one sync. The flag must go up before
      // OnMainLoop: without an application object SyncEdits runs inside that call and lowers it,
      // and raising it afterwards would block later syncs.
      state.syncScheduled = true;
      reelshift::detail::OnMainLoop(SyncEdits);
    }
  } catch (...) {
  }
}

void Reelshift_SetReadCropDataFunction(ReelshiftCallback function) { State().cropFunction = function; }

// Outside a preview this does nothing and returns 0, as pause and resume do. A negative position
// seeks to 0.
int Reelshift_RenderSeek(int64_t position) {
  if (!Previewing()) return 0;
  return CutEngineRenderSeek(position < 0 ? 0 : position) == 0 ? 0 : -1;
}

int Reelshift_Pause(void) {
  if (!Previewing()) return 0;
  return CutEngineRenderPause() == 0 ? 0 : -1;
}

int Reelshift_Resume(void) {
  if (!Previewing()) return 0;
  return CutEngineRenderResume() == 0 ? 0 : -1;
}

// Gives 1 while the preview is running and 0 once it has ended, was aborted or does not exist.
int Reelshift_IsEnd(void) { return Previewing() && State().previewRunning.load() ? 1 : 0; }

// Reads the player or the export depending on the mode; when idle, or when the engine gives a
// negative value, the result is 0.
int64_t Reelshift_GetCurrentTime(void) {
  int64_t t = -1;
  if (Previewing()) t = CutEngineRenderGetCurrent();
  if (State().mode == Mode::kConvert) t = CutEngineConvertGetCurrent();
  return t < 0 ? 0 : t;
}

int64_t Reelshift_GetDuration(void) {
  int64_t t = -1;
  if (Previewing()) t = CutEngineRenderGetDuration();
  if (State().mode == Mode::kConvert) t = CutEngineConvertGetDuration();
  return t < 0 ? 0 : t;
}

namespace {

// A request of Reelshift_BeginCurrentBitmap: the engine's request for the
// previewed file's picture, or none when the file shows none now (the
// preview frame is given then).
struct BitmapRequest {
  void* picture = nullptr;
};

}  // namespace

// First of three steps: begin, decode, end. The returned handle belongs to the caller until
// Reelshift_EndCurrentBitmap, which deletes it and so must be called once per handle, even when
// decoding failed.
void* Reelshift_BeginCurrentBitmap(void) {
  try {
    LayerState& state = State();
    if (!Previewing()) return nullptr;
    auto* request = new BitmapRequest;
    if (!state.ids.empty()) request->picture = CutEngine_BeginItemPicture(state.ids[0]);
    return request;
  } catch (...) {
    return nullptr;
  }
}

// Works on the request alone and does not touch the layer's state. A request without a picture has
// nothing to decode and counts as success.
int Reelshift_DecodeCurrentBitmap(void* handle) {
  auto* request = static_cast<BitmapRequest*>(handle);
  if (request == nullptr) return -1;
  return request->picture == nullptr ? 0 : CutEngine_DecodeItemPicture(request->picture);
}

int Reelshift_EndCurrentBitmap(void* handle, unsigned char** pixels, int* width, int* height) {
  const std::unique_ptr<BitmapRequest> request(static_cast<BitmapRequest*>(handle));
  if (request == nullptr) return -1;
  try {
    void* frame = nullptr;
    int w = 0, h = 0, stride = 0, order = 0;
    if (pixels == nullptr || width == nullptr || height == nullptr || !Previewing()) {
      CutEngine_EndItemPicture(request->picture, nullptr, nullptr, nullptr);  // released
      return -1;
    }
    if (request->picture != nullptr) {
      // The file's own picture; a failure is the caller's to tell, never
      // replaced by the preview frame.
      if (CutEngine_EndItemPicture(request->picture, &frame, &w, &h) != 0) return -1;
      // The picture's rows are taken as packed, and order stays 0, so its bytes are read as B, G,
      // R, A.
      stride = w * 4;
    } else if (CutEngineGetCurrentBitmap(&frame, &w, &h, &stride, &order) != 0) {
      return -1;
    }
    if (frame == nullptr || w <= 0 || h <= 0) return -1;
    // The pixels stay in the layer's own buffer: the caller must not free them, and the next
    // successful call overwrites or moves them.
    std::vector<unsigned char>& out = State().bitmap;
    out.resize(static_cast<size_t>(w) * h * 4);
    const auto* in = static_cast<const unsigned char*>(frame);
    for (int row = 0; row < h; ++row) {
      // Source rows are stride bytes apart, while the output is packed at w * 4.
      const unsigned char* s = in + static_cast<size_t>(row) * stride;
      unsigned char* d = out.data() + static_cast<size_t>(row) * w * 4;
      for (int col = 0; col < w; ++col, s += 4, d += 4) {
        // The output is A, R, G, B with alpha forced to opaque: source bytes 10, 20, 30, 0 in B,
        // G, R, A order become 255, 30, 20, 10.
        d[0] = 0xFF;
        if (order == 1) {  // R, G, B, A
          d[1] = s[0], d[2] = s[1], d[3] = s[2];
        } else {  // B, G, R, A
          d[1] = s[2], d[2] = s[1], d[3] = s[0];
        }
      }
    }
    *pixels = out.data();
    *width = w;
    *height = h;
    return 0;
  } catch (...) {
    return -1;
  }
}

// Runs the three steps in one call. The pointers are checked before a request exists, and the
// decode's result is passed over because the end step gives the final answer.
int Reelshift_GetCurrentBitmap(unsigned char** pixels, int* width, int* height, int*, int*) {
  if (pixels == nullptr || width == nullptr || height == nullptr) return -1;
  void* request = Reelshift_BeginCurrentBitmap();
  if (request == nullptr) return -1;
  Reelshift_DecodeCurrentBitmap(request);
  return Reelshift_EndCurrentBitmap(request, pixels, width, height);
}
