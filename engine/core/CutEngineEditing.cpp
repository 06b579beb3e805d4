// The engine's exported timeline-editing functions. Main thread, but for
// CutEngine_DecodeItemPicture (any thread).
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChildReaper.h"
#include "EngineGlobals.h"
#include "EngineIds.h"
#include "FxBank.h"
#include "PreviewFormat.h"
#include "VideoManager.h"
#include "captionbank/CaptionBank.h"
#include "cutengine/CutEngine.h"

namespace {

// Nothing thrown inside the engine leaves it.
template <typename F>
int Safe(F&& body) {
  // A thrown exception and an ordinary failure both come back as -1, so a caller can't tell them
  // apart. A body with several returns needs the same type, int, in each of them, or the lambda
  // does not compile.
  try {
    return body();
  } catch (...) {
    return -1;
  }
}

// Null when there is no project or no item has that id. Callers that pass `track` use it only
// after the item was found; it then names the list holding the item, which they need for edits
// made through the list.
CVideoItem* FindItem(int id, CVideolist** track = nullptr) {
  return g_VideoManager ? g_VideoManager->SearchItem(id, track) : nullptr;
}

// Runs `body` on the item with that identifier; -1 when there is none.
template <typename F>
int WithItem(int id, F&& body) {
  return Safe([&] {
    CVideoItem* item = FindItem(id);
    if (item == nullptr) return -1;
    // What the body returns is ignored: 0 means that the item was found and the body ran to its
    // end. If the body throws part way, the fields it has already written keep their new values.
    body(*item);
    return 0;
  });
}

// The same for edits that change how the current frame looks: a running
// preview is asked to redraw, whether or not the edit succeeded.
template <typename F>
int WithItemRedraw(int id, F&& body) {
  int result = WithItem(id, body);
  engine::RequestRedraw();
  return result;
}

// Runs `body` on the effect chain of an item. The item comes from SearchPictureItem, not from the
// SearchItem that FindItem uses. Unlike WithItem, the body's own result is passed on, so counts
// and instance ids reach the caller as they are: a chain that answers 3 gives 3, an item not found
// gives -1. Reads pass `redraw` as false because they change nothing on screen.
template <typename F>
int WithEffects(int id, bool redraw, F&& body) {
  int result = Safe([&] {
    CVideoItem* item = g_VideoManager ? g_VideoManager->SearchPictureItem(id) : nullptr;
    return item == nullptr ? -1 : body(item->effects());
  });
  if (redraw) engine::RequestRedraw();
  return result;
}

// The pointer is borrowed from the project, which owns the list. Fetch it anew for each call
// instead of keeping it, since it is of no use once the project is destroyed.
CSubtitleList* Captions() { return g_VideoManager ? g_VideoManager->captions.get() : nullptr; }

// A caption value setter: the library call under the caption list's lock.
template <typename F>
int WithCaption(int id, F&& call) {
  int result = Safe([&] {
    CSubtitleList* captions = Captions();
    if (captions == nullptr) return -1;
    // The lookup comes before the lock is taken, so the early returns for a missing list or an
    // unknown id have nothing to unlock.
    void* instance = captions->InstanceOf(id);
    if (instance == nullptr) return -1;
    captions->subtitleLock();
    int r = call(instance);
    captions->subtitleunlock();
    return r;
  });
  engine::RequestRedraw();
  return result;
}

}  // namespace

// ---- Items -------------------------------------------------------------------

int CutEngine_AddVideo(const char* path, DECODER_INFO* info, int64_t inPoint, int64_t start, int64_t end, int line,
                       int kind) {
  return Safe([&] {
    // Checked before EnsureProject, so that a call without a path or info is refused before it
    // touches the project.
    if (path == nullptr || info == nullptr) return -1;
    CVideoManager& project = engine::EnsureProject();
    // A null slot means that there is no such line. An empty slot means that the line exists but
    // holds no track yet; the track is made here when the first item is added, and stays even if
    // AddVideoItem then fails.
    std::shared_ptr<CVideolist>* slot = project.TrackSlot(line);
    if (slot == nullptr) return -1;
    if (!*slot) *slot = std::make_shared<CVideolist>();
    return (*slot)->AddVideoItem(path, info, inPoint, start, end, kind);
  });
}

int CutEngine_DelVideo(int id) {
  int result = Safe([&] {
    CVideolist* track = nullptr;
    const CVideoItem* item = FindItem(id, &track);
    if (item == nullptr) return -1;
    // This needs the live item, so it must come before deleteVideoItem. Don't use `item` after the
    // deletion; the track is given the id for that reason too.
    engine::ItemDeleting(item);  // the preview lets go of it first
    return track->deleteVideoItem(id);
  });
  engine::RequestRedraw();
  return result;
}

int CutEngine_splitVideo(int id, int64_t t) {
  return Safe([&] {
    CVideolist* track = nullptr;
    if (FindItem(id, &track) == nullptr) return -1;
    // FindItem serves here only to find the track that holds the item. The split itself, with any
    // check of `t`, is the track's work, and its result is returned unchanged.
    return track->splitVideo(id, t);
  });
}

int CutEngine_SwapVideoItem(int id) {
  return Safe([&] {
    CVideolist* track = nullptr;
    if (FindItem(id, &track) == nullptr) return -1;
    return track->SwapvideoItem(id, id);
  });
}

int CutEngine_SetVideoTime(int id, int64_t inPoint, int64_t start, int64_t end) {
  return Safe([&] {
    CVideolist* track = nullptr;
    if (FindItem(id, &track) == nullptr) return -1;
    // The new times go through the track instead of being written straight into the item, so the
    // list that holds the item carries out the change and its result is what the caller gets.
    return track->SetVideoTime(id, inPoint, start, end);
  });
}

int CutEngine_GetVideoTime(int id, int64_t* inPoint, int64_t* start, int64_t* end) {
  // All the output pointers are needed, even if the caller wants one value. When the id is unknown
  // the outputs keep what they held, so look at the result before using them.
  if (inPoint == nullptr || start == nullptr || end == nullptr) return -1;
  return WithItem(id, [&](CVideoItem& item) {
    *inPoint = item.inPoint;
    *start = item.start;
    *end = item.end;
  });
}

int CutEngine_GetItemCodeInfo(int id, DECODER_INFO* out) {
  if (out == nullptr) return -1;
  // The caller gets a copy of the struct as it is now; later changes to the item's info don't show
  // in it.
  return WithItem(id, [&](CVideoItem& item) { std::memcpy(out, &item.info(), sizeof *out); });
}

namespace {

// A request of CutEngine_BeginItemPicture: what decoding the picture needs,
// copied, so that the decoding touches no project state; then its result.
struct ItemPictureRequest {
  // Only the id is kept, not the item's address: the item may be deleted while the picture is
  // being decoded, and CutEngine_EndItemPicture looks it up again.
  int id = 0;
  bool still = false;  // a still picture: composed from its loaded pixels
  std::string path;
  DECODER_INFO info{};
  int64_t sourcePosition = 0;
  // Stored after the pixels and size are written. Being atomic, it also publishes them: a thread
  // that loads 1 here sees the finished picture from the decoding thread.
  std::atomic<int> decoded{0};  // 1 decoded, -1 failed, 0 not yet
  // For a still these stay empty and the size stays 0 by 0, and CutEngine_EndItemPicture passes
  // them on like that.
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
};

}  // namespace

// First of three steps: begin on the main thread, decode on any thread, end on the main thread. A
// handle that isn't null belongs to the caller until CutEngine_EndItemPicture takes it back, so
// each one must be ended exactly once, even when decoding failed or was given up.
void* CutEngine_BeginItemPicture(int id) {
  try {
    CVideoItem* item = FindItem(id);
    if (item == nullptr) return nullptr;
    // The unique_ptr frees the request on the early return below and on an exception; release() at
    // the end hands it to the caller.
    auto request = std::make_unique<ItemPictureRequest>();
    if (!item->OwnPictureSource(request->info)) return nullptr;
    request->id = id;
    request->still = item->IsPicture();
    request->path = item->path();
    // The picture at the preview's time, or at the item's start.
    const int64_t now = engine::PlayerExists() ? CutEngineRenderGetCurrent() : -1;
    // With inPoint 500 and start 1000, a preview at 1600 gives 600 into the item and source
    // position 1100. A preview at 400 lies before the item, so the offset is 0 and the position
    // 500; the -1 used without a player has the same effect for a start of 0 or later.
    const int64_t into = now >= item->start ? now - item->start : 0;
    request->sourcePosition = item->inPoint + into;
    return request.release();
  } catch (...) {
    return nullptr;
  }
}

int CutEngine_DecodeItemPicture(void* handle) {
  auto* request = static_cast<ItemPictureRequest*>(handle);
  if (request == nullptr) return -1;
  try {
    // A still skips DecodePicture altogether and counts as decoded. Otherwise the static function
    // works only on the request's own copies, which is what lets this step run off the main
    // thread.
    const bool decoded = request->still || CVideoItem::DecodePicture(request->path.c_str(), request->info,
                                                                     request->sourcePosition, request->pixels,
                                                                     request->width, request->height) == 0;
    request->decoded.store(decoded ? 1 : -1);
  } catch (...) {
    request->decoded.store(-1);
  }
  return request->decoded.load() == 1 ? 0 : -1;
}

int CutEngine_EndItemPicture(void* handle, void** pixels, int* width, int* height) {
  // Taking ownership comes before the checks, so every return below frees the request, including
  // those for bad arguments. The handle is dead after this call whatever the result. Decoding must
  // have finished by then, or it would go on writing into freed memory.
  const std::unique_ptr<ItemPictureRequest> request(static_cast<ItemPictureRequest*>(handle));
  if (request == nullptr || pixels == nullptr || width == nullptr || height == nullptr) return -1;
  // This refuses a request whose decoding failed (-1) as well as one that was never decoded (0).
  if (request->decoded.load() != 1) return -1;
  return Safe([&] {
    // Main thread only: the picture stays until the next call.
    static std::vector<unsigned char> picture;
    // Looked up again because the item may have gone since the request began; the result is then
    // -1 and the caller's outputs stay as they were.
    CVideoItem* item = FindItem(request->id);
    // The size is collected in locals so that the caller's outputs are written only once composing
    // has succeeded.
    int w = 0, h = 0;
    if (item == nullptr ||
        item->ComposeOwnPicture(request->pixels, request->width, request->height, picture, w, h) != 0)
      return -1;
    *pixels = picture.data();
    *width = w;
    *height = h;
    return 0;
  });
}

int CutEngine_GetItemPicture(int id, void** pixels, int* width, int* height) {
  if (pixels == nullptr || width == nullptr || height == nullptr) return -1;
  // All three steps run on the calling thread, which therefore waits for the decoding. The result
  // of the middle step can be ignored: CutEngine_EndItemPicture reads the same outcome from the
  // request, and it has to run anyway to free it.
  void* request = CutEngine_BeginItemPicture(id);
  if (request == nullptr) return -1;
  CutEngine_DecodeItemPicture(request);
  return CutEngine_EndItemPicture(request, pixels, width, height);
}

int CutEngine_SetTimelineItemAudioStream(int id, int stream) {
  return WithItemRedraw(id, [&](CVideoItem& item) { item.setAudioStream(stream); });
}

// ---- Item settings -----------------------------------------------------------

int CutEngine_SetVideoRotate(int id, int angle, int flipHorizontal, int flipVertical) {
  // The values are stored as given, without a range check, and CutEngine_GetVideoRotate returns
  // them in the same form.
  return WithItemRedraw(id, [&](CVideoItem& item) {
    item.rotation = angle;
    item.flipHorizontal = flipHorizontal;
    item.flipVertical = flipVertical;
  });
}

int CutEngine_GetVideoRotate(int id, int* angle, int* flipHorizontal, int* flipVertical) {
  if (angle == nullptr || flipHorizontal == nullptr || flipVertical == nullptr) return -1;
  return WithItem(id, [&](CVideoItem& item) {
    *angle = item.rotation;
    *flipHorizontal = item.flipHorizontal;
    *flipVertical = item.flipVertical;
  });
}

int CutEngine_SetCropRect(int id, int x, int y, int width, int height) {
  int result = WithItem(id, [&](CVideoItem& item) {
    // The rectangle is fitted into the source picture, position first, since the size limits
    // depend on it. For a 1920 wide source, x 1800 with width 300 is cut to width 120. An x of
    // 2000 falls back to 0 and keeps width 300. An x of -50 becomes 0, also with the full 300. An
    // x of exactly 1920 is kept and leaves width 0, and a negative width becomes 0.
    const int sw = item.info().m_Width, sh = item.info().m_Height;
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x > sw) x = 0;
    if (y > sh) y = 0;
    item.cropX = x;
    item.cropY = y;
    item.cropWidth = std::max(std::min(width, sw - x), 0);
    item.cropHeight = std::max(std::min(height, sh - y), 0);
  });
  // The player learns of a new crop through this hook, not through a redraw request. A result of 0
  // means that the item exists, so the second lookup needs no null check.
  if (result == 0 && engine::PlayerExists() && engine::Hooks().cropChanged != nullptr) {
    CVideoItem* item = FindItem(id);
    const int sw = item->info().m_Width, sh = item->info().m_Height;
    if (sw > 0 && sh > 0) {  // a source without pictures has no rectangle to show
      // Source pixels are scaled to preview pixels: a cropX of 480 in a 1920 wide source becomes a
      // quarter of kPreviewWidth. The product is formed in 64 bits so that it can't overflow an
      // int, and the division drops any fraction.
      engine::Hooks().cropChanged(id, static_cast<int>(int64_t{item->cropX} * engine::kPreviewWidth / sw),
                                  static_cast<int>(int64_t{item->cropY} * engine::kPreviewHeight / sh),
                                  static_cast<int>(int64_t{item->cropWidth} * engine::kPreviewWidth / sw),
                                  static_cast<int>(int64_t{item->cropHeight} * engine::kPreviewHeight / sh));
    }
  }
  return result;
}

int CutEngine_GetCropRect(int id, int* x, int* y, int* width, int* height) {
  if (x == nullptr || y == nullptr || width == nullptr || height == nullptr) return -1;
  // These are the fitted values that CutEngine_SetCropRect stored, which may differ from the ones
  // passed to it.
  return WithItem(id, [&](CVideoItem& item) {
    *x = item.cropX;
    *y = item.cropY;
    *width = item.cropWidth;
    *height = item.cropHeight;
  });
}

int CutEngine_SetShowRect(int id, int x, int y, int width, int height) {
  // Unlike the crop rectangle, this one is not fitted to anything: negative or oversized values
  // are stored and read back as they came.
  return WithItem(id, [&](CVideoItem& item) {
    item.showX = x;
    item.showY = y;
    item.showWidth = width;
    item.showHeight = height;
  });
}

int CutEngine_GetShowRect(int id, int* x, int* y, int* width, int* height) {
  if (x == nullptr || y == nullptr || width == nullptr || height == nullptr) return -1;
  return WithItem(id, [&](CVideoItem& item) {
    *x = item.showX;
    *y = item.showY;
    *width = item.showWidth;
    *height = item.showHeight;
  });
}

int CutEngine_SetDisable(int id, int videoOff, int audioOff) {
  return WithItem(id, [&](CVideoItem& item) {
    item.videoOff = videoOff;
    item.audioOff = audioOff;
  });
}

int CutEngine_GetDisable(int id, int* videoOff, int* audioOff) {
  if (videoOff == nullptr || audioOff == nullptr) return -1;
  return WithItem(id, [&](CVideoItem& item) {
    *videoOff = item.videoOff;
    *audioOff = item.audioOff;
  });
}

int CutEngine_SetAjust(int id, int saturation, int brightness, int contrast, int aspectMode) {
  return WithItemRedraw(id, [&](CVideoItem& item) {
    item.saturation = saturation;
    item.brightness = brightness;
    item.contrast = contrast;
    item.aspectMode = aspectMode;
  });
}

int CutEngine_GetAjust(int id, int* saturation, int* brightness, int* contrast, int* aspectMode) {
  if (saturation == nullptr || brightness == nullptr || contrast == nullptr || aspectMode == nullptr) return -1;
  return WithItem(id, [&](CVideoItem& item) {
    *saturation = item.saturation;
    *brightness = item.brightness;
    *contrast = item.contrast;
    *aspectMode = item.aspectMode;
  });
}

int CutEngine_SetAudio(int id, int volume, int fadeIn, int fadeOut, int mute) {
  // Goes through the item's setAudio instead of setting the four fields here; CutEngine_GetAudio
  // reads the fields directly.
  return WithItem(id, [&](CVideoItem& item) { item.setAudio(volume, fadeIn, fadeOut, mute); });
}

int CutEngine_GetAudio(int id, int* volume, int* fadeIn, int* fadeOut, int* mute) {
  if (volume == nullptr || fadeIn == nullptr || fadeOut == nullptr || mute == nullptr) return -1;
  return WithItem(id, [&](CVideoItem& item) {
    *volume = item.volume;
    *fadeIn = item.fadeIn;
    *fadeOut = item.fadeOut;
    *mute = item.mute;
  });
}

// ---- Tracks ------------------------------------------------------------------

int CutEngine_SetTimelineMute(int mute, int line) {
  if (g_VideoManager == nullptr) return -1;
  std::shared_ptr<CVideolist>* slot = g_VideoManager->TrackSlot(line);
  // Only a missing project gives -1. For an unknown line, or one without a track yet, nothing is
  // stored and the result is still 0.
  if (slot != nullptr && *slot) (*slot)->mute.store(mute);
  return 0;
}

int CutEngine_GetTimelineMute(int* mute, int line) {
  if (g_VideoManager == nullptr) return -1;
  std::shared_ptr<CVideolist>* slot = g_VideoManager->TrackSlot(line);
  // Without a track `*mute` is left alone although the result is 0, so the caller should give it a
  // starting value.
  if (mute != nullptr && slot != nullptr && *slot) *mute = (*slot)->mute.load();
  return 0;
}

// The line number under which the item count and id queries reach the caption list. It is tested
// before TrackSlot is asked, because captions are not kept in a CVideolist.
constexpr int kCaptionLine = 10003;

int CutEngine_GetTimelineItemCount(int line) {
  if (g_VideoManager == nullptr) return -1;
  if (line == kCaptionLine) return g_VideoManager->captions->count();
  std::shared_ptr<CVideolist>* slot = g_VideoManager->TrackSlot(line);
  // Here -1 says that the line has no track, which is different from a track with a count of 0.
  return (slot != nullptr && *slot) ? (*slot)->count() : -1;
}

int CutEngine_GetTimelineItemIDByIndex(int index, int line) {
  // Negative indexes are refused here; the upper end is left to IdAt of the list concerned.
  if (g_VideoManager == nullptr || index < 0) return -1;
  if (line == kCaptionLine) return g_VideoManager->captions->IdAt(index);
  std::shared_ptr<CVideolist>* slot = g_VideoManager->TrackSlot(line);
  return (slot != nullptr && *slot) ? (*slot)->IdAt(index) : -1;
}

// ---- Effects -----------------------------------------------------------------

int CutEngine_AddEffect(int id, int effectId, int64_t start, int64_t end) {
  // `effectId` says which effect to add. The calls that delete, swap or set arguments take an
  // instance id instead, which names one entry of this item's chain.
  return WithEffects(id, true, [&](CEffectListManager& chain) { return chain.AddEffect(effectId, start, end); });
}

int CutEngine_DelEffect(int id, int instanceId) {
  return WithEffects(id, true, [&](CEffectListManager& chain) { return chain.DelEffect(instanceId); });
}

int CutEngine_SwapEffect(int id, int firstInstanceId, int secondInstanceId) {
  return WithEffects(id, true,
                     [&](CEffectListManager& chain) { return chain.SwapEffect(firstInstanceId, secondInstanceId); });
}

int CutEngine_SetEffectArgs(int id, int instanceId, EffectArgs* args) {
  return WithEffects(id, true, [&](CEffectListManager& chain) { return chain.SetEffectArgs(instanceId, args); });
}

int CutEngine_GetEffectArgs(int id, int instanceId, EffectArgs* args) {
  return WithEffects(id, false, [&](CEffectListManager& chain) { return chain.GetEffectArgs(instanceId, args); });
}

int CutEngine_GetEffectCount(int id) {
  return WithEffects(id, false, [&](CEffectListManager& chain) { return chain.GetEffectCount(); });
}

int CutEngine_GetEffectInsanceID(int id, int index) {
  // Turns a position in the chain into the instance id that the other effect calls expect;
  // CutEngine_GetEffectCount gives the number of positions.
  return WithEffects(id, false, [&](CEffectListManager& chain) { return chain.GetEffectInstanceID(index); });
}

int CutEngine_GetEffectParentID(int id, int index) {
  return WithEffects(id, false, [&](CEffectListManager& chain) { return chain.GetEffectParentID(index); });
}

// ---- Transitions -------------------------------------------------------------

int CutEngine_AddTranition(int type, int64_t start, int64_t end) {
  return Safe([&] {
    CVideoManager& project = engine::EnsureProject();
    // The list is made when the first transition is added. Until then deleting or changing a
    // transition returns -1.
    if (!project.transitions) project.transitions = std::make_shared<CTransitionlist>();
    return project.transitions->Add(type, start, end);
  });
}

int CutEngine_DelTranition(int id) {
  int result = Safe([&] {
    if (g_VideoManager == nullptr || !g_VideoManager->transitions) return -1;
    return g_VideoManager->transitions->del(id);
  });
  engine::RequestRedraw();
  return result;
}

int CutEngine_SetTranition(int id, int64_t start, int64_t end) {
  int result = Safe([&] {
    if (g_VideoManager == nullptr || !g_VideoManager->transitions) return -1;
    return g_VideoManager->transitions->SetStartEndTime(id, start, end);
  });
  engine::RequestRedraw();
  return result;
}

// ---- Captions ----------------------------------------------------------------

int CutEngine_AddSubTitleItem(int templateId, int64_t start, int64_t end) {
  // Like adding a video or a transition, this goes through EnsureProject, so a caption can be the
  // first thing in a project. The other caption calls return -1 when there is none.
  return Safe([&] { return engine::EnsureProject().captions->AddItem(templateId, start, end); });
}

int CutEngine_DelSubTitleItem(int id) {
  int result = Safe([&] {
    CSubtitleList* captions = Captions();
    return captions == nullptr ? -1 : captions->DeleteItem(id);
  });
  engine::RequestRedraw();
  return result;
}

int CutEngine_setSubTitleTime(int id, int64_t start, int64_t end) {
  return Safe([&] {
    CSubtitleList* captions = Captions();
    return captions == nullptr ? -1 : captions->SetItemTime(id, start, end);
  });
}

int CutEngine_setSubtitleEffectText(int id, const char* text) {
  int result = Safe([&] {
    CSubtitleList* captions = Captions();
    // Text, alignment, time and deletion are the caption list's own operations and take the id, so
    // they don't go through WithCaption and no lock is taken here.
    return captions == nullptr ? -1 : captions->setItemText(id, text);
  });
  engine::RequestRedraw();
  return result;
}

int CutEngine_setSubtitleEffectTextAlignment(int id, int alignment) {
  int result = Safe([&] {
    CSubtitleList* captions = Captions();
    return captions == nullptr ? -1 : captions->setItemTextAlignment(id, alignment);
  });
  engine::RequestRedraw();
  return result;
}

int CutEngine_setSubtitleEffectFontName(int id, const char* name) {
  // The function called inside is the caption library's, which has the same name without the
  // prefix. It takes the instance that WithCaption looked up from the id, and its result goes back
  // to the caller.
  return WithCaption(id, [&](void* h) { return setSubtitleEffectFontName(h, name); });
}
int CutEngine_setSubtitleEffectFontSize(int id, int size) {
  return WithCaption(id, [&](void* h) { return setSubtitleEffectFontSize(h, size); });
}
int CutEngine_setSubtitleEffectFontStyle(int id, int style) {
  return WithCaption(id, [&](void* h) { return setSubtitleEffectFontStyle(h, style); });
}
int CutEngine_setSubtitleEffectFontColor(int id, int color) {
  // The cast keeps the bit pattern. A color with its top bit set arrives as a negative int:
  // -16777216 becomes 0xFF000000.
  return WithCaption(id, [&](void* h) { return setSubtitleEffectFontColor(h, static_cast<uint32_t>(color)); });
}
int CutEngine_setSubtitleEffectBorderColor(int id, int color) {
  return WithCaption(id, [&](void* h) { return setSubtitleEffectBorderColor(h, static_cast<uint32_t>(color)); });
}
int CutEngine_setSubtitleEffectShadowColor(int id, int color) {
  return WithCaption(id, [&](void* h) { return setSubtitleEffectShadowColor(h, static_cast<uint32_t>(color)); });
}
int CutEngine_setSubtitleEffectTextPosition(int id, int x, int y) {
  return WithCaption(id, [&](void* h) { return setSubtitleEffectTextPosition(h, x, y); });
}
int CutEngine_setSubtitleEffectLineAlignment(int id, int alignment) {
  // Line alignment is the library's horizontal alignment. CutEngine_setSubtitleEffectTextAlignment
  // is a separate setting, made through the caption list.
  return WithCaption(id, [&](void* h) { return setSubtitleEffectHorizontalAlignment(h, alignment); });
}
int CutEngine_setSubtitleEffectVerticalAlignment(int id, int alignment) {
  return WithCaption(id, [&](void* h) { return setSubtitleEffectVerticalAlignment(h, alignment); });
}
int CutEngine_setSubtitleEffectNoWrap(int id, int noWrap) {
  return WithCaption(id, [&](void* h) { return setSubtitleEffectNoWrap(h, noWrap); });
}
int CutEngine_setSubtitleEffectTextPositionById(int id, int code) {
  return WithCaption(id, [&](void* h) { return setSubtitleEffectTextPositionById(h, code); });
}

int CutEngine_getSubtitleEffectParam(int id, SubtitleItem* out) {
  return Safe([&] {
    CSubtitleList* captions = Captions();
    void* instance = captions == nullptr ? nullptr : captions->InstanceOf(id);
    // A missing project, an unknown id and a null `out` all end in the same -1. Being a read, it
    // asks for no redraw.
    return (instance == nullptr || out == nullptr) ? -1 : getSubtitleEffectParam(instance, out);
  });
}

// ---- Whole engine --------------------------------------------------------------

void CutEngineDestory(void) {
  try {
    // The player goes first because it may still hold items of the project destroyed below. The
    // hooks may be unset, hence the null checks.
    if (engine::Hooks().destroyPlayer != nullptr) engine::Hooks().destroyPlayer();
    engine::DestroyTempProject();
    engine::DestroyProject();
    if (engine::Hooks().destroyExport != nullptr) engine::Hooks().destroyExport();
    // Whatever helper is still on its way out (a stopped one, say) goes now.
    // The spare decoder stays for the next project, conversion or preview
    // (each starts by destroying the last one); it dies with the process.
    engine::KillHandedOver();
  } catch (...) {
  }
}
