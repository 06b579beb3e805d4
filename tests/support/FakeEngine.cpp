/*
 * Answers the edit engine's C functions from one process-wide object that a test programs
 * beforehand and inspects afterwards. A typical function turns its arguments into a Call and hands
 * it to Record, which logs it and runs the test's hook; then Answer picks a queued result, a fixed
 * one or a fallback, in that order. Additions draw their fallback ids from one shared counter. One
 * non-recursive mutex guards the maps, lists and hook, while clocks, counters and the callback are
 * atomics. Hook and callback run with the mutex free, so they may call back in.
 */
#include "FakeEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>
#include <type_traits>

namespace fakeengine {

// An index past the end answers 0, which looks the same as a recorded 0, so check args.size()
// where that matters. An argument of another kind makes std::get throw std::bad_variant_access.
int64_t Call::Int(size_t k) const { return k < args.size() ? std::get<int64_t>(args[k]) : 0; }
// A null char pointer is recorded as a pointer, not as a text (see ToArg), so asking for it here
// throws; Pointer answers null for it.
std::string Call::Text(size_t k) const { return k < args.size() ? std::get<std::string>(args[k]) : std::string(); }
// The address is meant for comparing. The record behind it belongs to the caller and may be gone
// by the time the test looks.
const void* Call::Pointer(size_t k) const { return k < args.size() ? std::get<const void*>(args[k]) : nullptr; }

// Arguments 7, "a.mp4" and a null pointer read name(7, "a.mp4", null). Addresses are never
// printed, so the texts stay the same from run to run and can be compared whole.
std::string Call::Str() const {
  std::ostringstream out;
  out << name << '(';
  for (size_t k = 0; k < args.size(); ++k) {
    if (k > 0) out << ", ";
    if (const auto* i = std::get_if<int64_t>(&args[k])) {
      out << *i;
    } else if (const auto* s = std::get_if<std::string>(&args[k])) {
      out << '"' << *s << '"';
    } else {
      out << (std::get<const void*>(args[k]) == nullptr ? "null" : "ptr");
    }
  }
  out << ')';
  return out.str();
}

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive at once.
FakeEngine& FakeEngine::Instance() {
  static FakeEngine engine;
  return engine;
}

// The object outlives each test, so whatever is not cleared here leaks into the next one. Dropping
// the callback and the hook matters most, as they may refer to things a finished test owned. With
// convertDuration back at -1, CutEngineConvertGetEndReason answers -1 again.
void FakeEngine::Reset() {
  std::lock_guard guard(lock_);
  calls_.clear();
  fixed_.clear();
  queued_.clear();
  media_.clear();
  cropRects_.clear();
  showRects_.clear();
  effects_.clear();
  convertOpts_ = ConvertOpts{};
  endReason_.clear();
  nextId_ = 1;
  callback_.store(nullptr);
  hook_ = nullptr;
  renderDuration.store(-1);
  renderCurrent.store(-1);
  convertDuration.store(-1);
  convertCurrent.store(-1);
  mediaInfoBatchDepth.store(0);
  mediaInfoBatches.store(0);
  probesInBatch.store(0);
  mute.store(0);
  volume.store(100);
}

// Returns a copy, so a test can walk the list while other threads go on recording.
std::vector<Call> FakeEngine::Calls() const {
  std::lock_guard guard(lock_);
  return calls_;
}

std::vector<Call> FakeEngine::Calls(const std::string& name) const {
  std::lock_guard guard(lock_);
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

// Does not take lock_ itself: Calls() takes it, and a std::mutex must not be locked twice by one
// thread. The texts are built from the copy, with the lock already free.
std::vector<std::string> FakeEngine::CallTexts() const {
  std::vector<std::string> out;
  for (const Call& c : Calls()) out.push_back(c.Str());
  return out;
}

std::vector<std::string> FakeEngine::CallNames() const {
  std::vector<std::string> out;
  for (const Call& c : Calls()) out.push_back(c.name);
  return out;
}

// Forgets the log alone; results, effects, clocks and the id counter stay. Useful after a test's
// setup, so that later checks see just the calls under test.
void FakeEngine::ClearCalls() {
  std::lock_guard guard(lock_);
  calls_.clear();
}

// Holds until it is overwritten or Reset runs. It applies to additions too: a fixed 5 for
// CutEngine_AddVideo gives each added video the id 5.
void FakeEngine::SetResult(const std::string& name, int64_t value) {
  std::lock_guard guard(lock_);
  fixed_[name] = value;
}

// Results come out in the order they were queued. With 3 and 4 queued and 9 fixed for the same
// name, the calls answer 3, 4, 9, 9.
void FakeEngine::QueueResult(const std::string& name, int64_t value) {
  std::lock_guard guard(lock_);
  queued_[name].push_back(value);
}

// The path is the exact key: another spelling of the same file is not found. A second record for a
// path replaces the first.
void FakeEngine::SetMediaInfo(const std::string& path, const DECODER_INFO& info) {
  std::lock_guard guard(lock_);
  media_[path] = info;
}

void FakeEngine::SetCropRect(int id, Rect rect) {
  std::lock_guard guard(lock_);
  cropRects_[id] = rect;
}

void FakeEngine::SetShowRect(int id, Rect rect) {
  std::lock_guard guard(lock_);
  showRects_[id] = rect;
}

// Lists template ids in the order they were added, with a template added twice appearing twice. An
// item without effects gives an empty list.
std::vector<int> FakeEngine::EffectsOf(int id) const {
  std::lock_guard guard(lock_);
  std::vector<int> out;
  auto it = effects_.find(id);
  if (it != effects_.end())
    for (const auto& e : it->second) out.push_back(e.first);
  return out;
}

void FakeEngine::SetEndReason(const std::string& reason) {
  std::lock_guard guard(lock_);
  endReason_ = reason;
}

std::string FakeEngine::EndReason() const {
  std::lock_guard guard(lock_);
  return endReason_;
}

ConvertOpts FakeEngine::LastConvertOpts() const {
  std::lock_guard guard(lock_);
  return convertOpts_;
}

CutEngineMsgCallback FakeEngine::Callback() const { return callback_.load(); }

// The callback is loaded once into a local, so a change from another thread cannot slip in between
// the null check and the call. lock_ is not held, so the callback may call engine functions.
void FakeEngine::Fire(int code, int argument) {
  if (CutEngineMsgCallback callback = callback_.load()) callback(code, argument);
}

// The join means the callback has finished when this returns. A callback that waits for the
// calling thread to do something would therefore hang both.
void FakeEngine::FireFromThread(int code, int argument) {
  std::thread thread([this, code, argument] { Fire(code, argument); });
  thread.join();
}

void FakeEngine::SetHook(std::function<void(const Call&)> hook) {
  std::lock_guard guard(lock_);
  hook_ = std::move(hook);
}

// The hook is copied under the lock and called after it is released. Calling it with lock_ held
// would deadlock as soon as the hook used the fake, since each engine call it makes records itself
// here too.
void FakeEngine::Record(Call call) {
  std::function<void(const Call&)> hook;
  {
    std::lock_guard guard(lock_);
    // Copied rather than moved, because the hook below still needs the call.
    calls_.push_back(call);
    hook = hook_;
  }
  if (hook) hook(call);
}

// Looks for a queued result, then a fixed one, then falls back. A queued value is used up by one
// call; a fixed one stays.
int64_t FakeEngine::Answer(const std::string& name, int64_t fallback) {
  std::lock_guard guard(lock_);
  auto q = queued_.find(name);
  // A drained queue leaves its empty entry in the map, so finding the name is not enough: the list
  // must also hold something before front() is read.
  if (q != queued_.end() && !q->second.empty()) {
    int64_t value = q->second.front();
    q->second.erase(q->second.begin());
    return value;
  }
  auto f = fixed_.find(name);
  return f != fixed_.end() ? f->second : fallback;
}

// One counter serves videos, splits, effects, transitions and subtitles, so the ids it hands out
// differ across kinds. A video, an effect and a subtitle added in turn get 1, 2 and 3.
int FakeEngine::NextId() {
  std::lock_guard guard(lock_);
  return nextId_++;
}

// For an unknown path it answers false and leaves *info as it was.
bool FakeEngine::MediaInfo(const std::string& path, DECODER_INFO* info) const {
  std::lock_guard guard(lock_);
  auto it = media_.find(path);
  if (it == media_.end()) return false;
  *info = it->second;
  return true;
}

bool FakeEngine::CropRect(int id, Rect* rect) const {
  std::lock_guard guard(lock_);
  auto it = cropRects_.find(id);
  if (it == cropRects_.end()) return false;
  *rect = it->second;
  return true;
}

bool FakeEngine::ShowRect(int id, Rect* rect) const {
  std::lock_guard guard(lock_);
  auto it = showRects_.find(id);
  if (it == showRects_.end()) return false;
  *rect = it->second;
  return true;
}

void FakeEngine::AddEffectTo(int id, int templateId, int instance) {
  std::lock_guard guard(lock_);
  effects_[id].emplace_back(templateId, instance);
}

// Matches the instance id, not the template, so one of two effects made from the same template can
// go while the other stays. The remaining effects keep their order.
void FakeEngine::RemoveEffect(int id, int instance) {
  std::lock_guard guard(lock_);
  // Creates an empty list for an item that had none, which EffectsOf and EffectCount report just
  // like a missing one.
  auto& list = effects_[id];
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.second == instance; }),
             list.end());
}

int FakeEngine::EffectCount(int id) const {
  std::lock_guard guard(lock_);
  auto it = effects_.find(id);
  return it == effects_.end() ? 0 : static_cast<int>(it->second.size());
}

// Index counts from 0 in the order of adding. For an item holding templates 10 and 20, index 1
// gives 20, while -1 and 2 both give -1.
int FakeEngine::EffectTemplate(int id, int index) const {
  std::lock_guard guard(lock_);
  auto it = effects_.find(id);
  if (it == effects_.end() || index < 0 || index >= static_cast<int>(it->second.size())) return -1;
  return it->second[static_cast<size_t>(index)].first;
}

void FakeEngine::StoreConvertOpts(const ConvertOpts& options) {
  std::lock_guard guard(lock_);
  convertOpts_ = options;
}

void FakeEngine::StoreCallback(CutEngineMsgCallback callback) { callback_.store(callback); }

}  // namespace fakeengine

// ---- The stand-in functions ----

namespace {

using fakeengine::Arg;
using fakeengine::Call;
using fakeengine::FakeEngine;

FakeEngine& E() { return FakeEngine::Instance(); }

// Maps a C argument to the kind of Arg it is logged as: char pointers become text copies, other
// pointers keep their address, and the rest become 64-bit integers.
template <class T>
Arg ToArg(T value) {
  if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    // std::string must not be built from a null pointer, so a null text is logged as a null
    // pointer. That also keeps it apart from an empty text.
    if (value == nullptr) return Arg(static_cast<const void*>(nullptr));
    return Arg(std::string(value));
  } else if constexpr (std::is_pointer_v<T>) {
    return Arg(static_cast<const void*>(value));
  } else {
    return Arg(static_cast<int64_t>(value));
  }
}

template <class... A>
void Note(const char* name, A... args) {
  // Braces evaluate the pack from left to right, so argument k of the C function is args[k] of the
  // Call.
  E().Record(Call{name, {ToArg(args)...}});
}

// Records the call and answers the test's result, else `fallback`.
template <class... A>
int64_t Go(const char* name, int64_t fallback, A... args) {
  // Recording comes first, so a hook can still set the result of the very call it is watching. The
  // fallback was worked out by the caller before this, so a hook that changes a clock does not
  // alter the fallback of the current call.
  Note(name, args...);
  return E().Answer(name, fallback);
}

// An addition: a new id unless the test set a result.
template <class... A>
int Add(const char* name, A... args) {
  Note(name, args...);
  // INT64_MIN marks "no result set", which keeps it apart from a 0 or -1 the test chose. The
  // counter moves just in that case: with -1 queued for the second of three additions, the answers
  // are 1, -1, 2.
  const int64_t id = E().Answer(name, INT64_MIN);
  return id == INT64_MIN ? E().NextId() : static_cast<int>(id);
}

// Shared by the two rectangle getters. A result set by the test overrides the default of 0 for a
// known rectangle and -1 for an unknown one.
int AnswerRect(const char* name, bool found, const fakeengine::Rect& r, int* x, int* y, int* w, int* h) {
  const int result = static_cast<int>(E().Answer(name, found ? 0 : -1));
  // Both conditions are needed: a forced failure must write nothing, and a forced 0 without a
  // stored rectangle has nothing to write. Null outputs are skipped one by one.
  if (result == 0 && found) {
    if (x) *x = r.x;
    if (y) *y = r.y;
    if (w) *w = r.w;
    if (h) *h = r.h;
  }
  return result;
}

}  // namespace

int32_t g_ItemID = 0;
int32_t i_name_count = 0;

int CutEngine_GetMediaInfo(const char* path, const char* thumbnail, DECODER_INFO* out) {
  Note("CutEngine_GetMediaInfo", path, thumbnail, out);
  // Counted whether or not the path is known, since what matters is that the probe came inside a
  // batch.
  if (E().mediaInfoBatchDepth.load() > 0) ++E().probesInBatch;
  DECODER_INFO info{};
  // The null check comes first because MediaInfo takes a std::string, which cannot be made from a
  // null pointer.
  const bool known = path != nullptr && E().MediaInfo(path, &info);
  const int result = static_cast<int>(E().Answer("CutEngine_GetMediaInfo", known ? 0 : -1));
  // The caller's record is filled only on success, so with a forced error it keeps its old
  // contents.
  if (result == 0 && known && out != nullptr) *out = info;
  return result;
}

void CutEngine_BeginMediaInfoBatch(void) {
  ++E().mediaInfoBatches;
  ++E().mediaInfoBatchDepth;
}

void CutEngine_EndMediaInfoBatch(void) {
  // Stops at 0. If an extra End took the depth to -1, the next Begin would bring it to 0 and the
  // probes of that batch would go uncounted.
  if (E().mediaInfoBatchDepth.load() > 0) --E().mediaInfoBatchDepth;
}

int CutEngine_AddVideo(const char* path, DECODER_INFO* info, int64_t inPoint, int64_t start, int64_t end, int line,
                       int kind) {
  return Add("CutEngine_AddVideo", path, info, inPoint, start, end, line, kind);
}
int CutEngine_DelVideo(int id) { return static_cast<int>(Go("CutEngine_DelVideo", 0, id)); }
// Answers like an addition, because a split leaves the caller with a second item that needs an id
// of its own.
int CutEngine_splitVideo(int id, int64_t t) { return Add("CutEngine_splitVideo", id, t); }
int CutEngine_SwapVideoItem(int id) { return static_cast<int>(Go("CutEngine_SwapVideoItem", 0, id)); }
int CutEngine_SetVideoTime(int id, int64_t inPoint, int64_t start, int64_t end) {
  return static_cast<int>(Go("CutEngine_SetVideoTime", 0, id, inPoint, start, end));
}
// Like the other getters that pass -1 as their fallback, it never writes through its output
// pointers. Setting the result to 0 makes the call succeed with the caller's own values left in
// place.
int CutEngine_GetVideoTime(int id, int64_t* inPoint, int64_t* start, int64_t* end) {
  return static_cast<int>(Go("CutEngine_GetVideoTime", -1, id, inPoint, start, end));
}
int CutEngine_GetItemCodeInfo(int id, DECODER_INFO* out) {
  return static_cast<int>(Go("CutEngine_GetItemCodeInfo", -1, id, out));
}
int CutEngine_SetTimelineItemAudioStream(int id, int stream) {
  return static_cast<int>(Go("CutEngine_SetTimelineItemAudioStream", 0, id, stream));
}
int CutEngine_SetVideoRotate(int id, int angle, int flipHorizontal, int flipVertical) {
  return static_cast<int>(Go("CutEngine_SetVideoRotate", 0, id, angle, flipHorizontal, flipVertical));
}
int CutEngine_GetVideoRotate(int id, int* angle, int* flipHorizontal, int* flipVertical) {
  return static_cast<int>(Go("CutEngine_GetVideoRotate", -1, id, angle, flipHorizontal, flipVertical));
}
// Only logs the rectangle. CutEngine_GetCropRect reports what the test gave
// FakeEngine::SetCropRect, not what was passed here; the show rectangle works the same way.
int CutEngine_SetCropRect(int id, int x, int y, int width, int height) {
  return static_cast<int>(Go("CutEngine_SetCropRect", 0, id, x, y, width, height));
}
int CutEngine_GetCropRect(int id, int* x, int* y, int* width, int* height) {
  // Logs the values behind the pointers, with 0 for a null one, so the caller must have
  // initialised them. The lookup follows the recording, so a hook may still set the rectangle.
  Note("CutEngine_GetCropRect", id, x ? *x : 0, y ? *y : 0, width ? *width : 0, height ? *height : 0);
  fakeengine::Rect r;
  const bool found = E().CropRect(id, &r);
  return AnswerRect("CutEngine_GetCropRect", found, r, x, y, width, height);
}
int CutEngine_SetShowRect(int id, int x, int y, int width, int height) {
  return static_cast<int>(Go("CutEngine_SetShowRect", 0, id, x, y, width, height));
}
int CutEngine_GetShowRect(int id, int* x, int* y, int* width, int* height) {
  // The values handed in are recorded: the caller fills them before asking.
  Note("CutEngine_GetShowRect", id, x ? *x : 0, y ? *y : 0, width ? *width : 0, height ? *height : 0);
  fakeengine::Rect r;
  const bool found = E().ShowRect(id, &r);
  return AnswerRect("CutEngine_GetShowRect", found, r, x, y, width, height);
}
int CutEngine_SetDisable(int id, int videoOff, int audioOff) {
  return static_cast<int>(Go("CutEngine_SetDisable", 0, id, videoOff, audioOff));
}
int CutEngine_GetDisable(int id, int* videoOff, int* audioOff) {
  return static_cast<int>(Go("CutEngine_GetDisable", -1, id, videoOff, audioOff));
}
int CutEngine_SetAjust(int id, int saturation, int brightness, int contrast, int aspectMode) {
  return static_cast<int>(Go("CutEngine_SetAjust", 0, id, saturation, brightness, contrast, aspectMode));
}
int CutEngine_GetAjust(int id, int* saturation, int* brightness, int* contrast, int* aspectMode) {
  return static_cast<int>(Go("CutEngine_GetAjust", -1, id, saturation, brightness, contrast, aspectMode));
}
int CutEngine_SetAudio(int id, int volume, int fadeIn, int fadeOut, int mute) {
  return static_cast<int>(Go("CutEngine_SetAudio", 0, id, volume, fadeIn, fadeOut, mute));
}
int CutEngine_GetAudio(int id, int* volume, int* fadeIn, int* fadeOut, int* mute) {
  return static_cast<int>(Go("CutEngine_GetAudio", -1, id, volume, fadeIn, fadeOut, mute));
}
// The flag is stored before the call is recorded and whatever the result, so a forced error still
// changes it. There is one flag for all lines; line is merely logged.
int CutEngine_SetTimelineMute(int mute, int line) {
  E().mute.store(mute);
  return static_cast<int>(Go("CutEngine_SetTimelineMute", 0, mute, line));
}
int CutEngine_GetTimelineMute(int* mute, int line) {
  const int result = static_cast<int>(Go("CutEngine_GetTimelineMute", 0, mute, line));
  if (result == 0 && mute != nullptr) *mute = E().mute.load();
  return result;
}
int CutEngine_GetTimelineItemCount(int line) {
  return static_cast<int>(Go("CutEngine_GetTimelineItemCount", 0, line));
}
int CutEngine_GetTimelineItemIDByIndex(int index, int line) {
  return static_cast<int>(Go("CutEngine_GetTimelineItemIDByIndex", -1, index, line));
}
int CutEngine_AddEffect(int id, int effectId, int64_t start, int64_t end) {
  const int instance = Add("CutEngine_AddEffect", id, effectId, start, end);
  // A forced 0 or negative answer means the addition failed, so the item's effect list stays
  // unchanged.
  if (instance > 0) E().AddEffectTo(id, effectId, instance);
  return instance;
}
int CutEngine_DelEffect(int id, int instanceId) {
  const int result = static_cast<int>(Go("CutEngine_DelEffect", 0, id, instanceId));
  // Dropped only on success, so after a forced error the effect is still counted.
  if (result == 0) E().RemoveEffect(id, instanceId);
  return result;
}
// Leaves the stored effects as they are: EffectsOf and CutEngine_GetEffectParentID keep the order
// of adding after a swap.
int CutEngine_SwapEffect(int id, int firstInstanceId, int secondInstanceId) {
  return static_cast<int>(Go("CutEngine_SwapEffect", 0, id, firstInstanceId, secondInstanceId));
}
int CutEngine_SetEffectArgs(int id, int instanceId, EffectArgs* args) {
  return static_cast<int>(Go("CutEngine_SetEffectArgs", 0, id, instanceId, args));
}
int CutEngine_GetEffectArgs(int id, int instanceId, EffectArgs* args) {
  return static_cast<int>(Go("CutEngine_GetEffectArgs", -1, id, instanceId, args));
}
// The default is the live count, so it follows additions and deletions without the test setting
// anything.
int CutEngine_GetEffectCount(int id) {
  return static_cast<int>(Go("CutEngine_GetEffectCount", E().EffectCount(id), id));
}
int CutEngine_GetEffectInsanceID(int id, int index) {
  return static_cast<int>(Go("CutEngine_GetEffectInsanceID", -1, id, index));
}
int CutEngine_GetEffectParentID(int id, int index) {
  return static_cast<int>(Go("CutEngine_GetEffectParentID", E().EffectTemplate(id, index), id, index));
}
int CutEngine_AddTranition(int type, int64_t start, int64_t end) {
  return Add("CutEngine_AddTranition", type, start, end);
}
int CutEngine_DelTranition(int id) { return static_cast<int>(Go("CutEngine_DelTranition", 0, id)); }
int CutEngine_SetTranition(int id, int64_t start, int64_t end) {
  return static_cast<int>(Go("CutEngine_SetTranition", 0, id, start, end));
}
int CutEngine_AddSubTitleItem(int templateId, int64_t start, int64_t end) {
  return Add("CutEngine_AddSubTitleItem", templateId, start, end);
}
int CutEngine_DelSubTitleItem(int id) { return static_cast<int>(Go("CutEngine_DelSubTitleItem", 0, id)); }
int CutEngine_setSubTitleTime(int id, int64_t start, int64_t end) {
  return static_cast<int>(Go("CutEngine_setSubTitleTime", 0, id, start, end));
}
// The text is copied into the log, so a test can check it after the caller's buffer is gone.
int CutEngine_setSubtitleEffectText(int id, const char* text) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectText", 0, id, text));
}
int CutEngine_setSubtitleEffectTextAlignment(int id, int alignment) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectTextAlignment", 0, id, alignment));
}
int CutEngine_setSubtitleEffectFontName(int id, const char* name) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectFontName", 0, id, name));
}
int CutEngine_setSubtitleEffectFontSize(int id, int size) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectFontSize", 0, id, size));
}
int CutEngine_setSubtitleEffectFontStyle(int id, int style) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectFontStyle", 0, id, style));
}
// The cast to unsigned keeps a colour with its top bit set positive in the log: 0xFF000000 is
// recorded as 4278190080 instead of -16777216. The border and shadow colours do the same.
int CutEngine_setSubtitleEffectFontColor(int id, int color) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectFontColor", 0, id, static_cast<uint32_t>(color)));
}
int CutEngine_setSubtitleEffectBorderColor(int id, int color) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectBorderColor", 0, id, static_cast<uint32_t>(color)));
}
int CutEngine_setSubtitleEffectShadowColor(int id, int color) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectShadowColor", 0, id, static_cast<uint32_t>(color)));
}
int CutEngine_setSubtitleEffectTextPosition(int id, int x, int y) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectTextPosition", 0, id, x, y));
}
int CutEngine_setSubtitleEffectLineAlignment(int id, int alignment) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectLineAlignment", 0, id, alignment));
}
int CutEngine_setSubtitleEffectVerticalAlignment(int id, int alignment) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectVerticalAlignment", 0, id, alignment));
}
int CutEngine_setSubtitleEffectNoWrap(int id, int noWrap) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectNoWrap", 0, id, noWrap));
}
int CutEngine_setSubtitleEffectTextPositionById(int id, int code) {
  return static_cast<int>(Go("CutEngine_setSubtitleEffectTextPositionById", 0, id, code));
}
int CutEngine_getSubtitleEffectParam(int id, SubtitleItem* out) {
  return static_cast<int>(Go("CutEngine_getSubtitleEffectParam", -1, id, out));
}

void CutEngineDestory(void) { Note("CutEngineDestory"); }

int CutEngineConvert(ConvertOpts* options, void* view) {
  Note("CutEngineConvert", options, view);
  // Copied even if the test forces an error, so refused options can be inspected. A null pointer
  // leaves the previous copy in place and answers -1 by default.
  if (options != nullptr) E().StoreConvertOpts(*options);
  return static_cast<int>(E().Answer("CutEngineConvert", options != nullptr ? 0 : -1));
}
int64_t CutEngineConvertGetDuration(void) {
  return Go("CutEngineConvertGetDuration", E().convertDuration.load());
}
int64_t CutEngineConvertGetCurrent(void) { return Go("CutEngineConvertGetCurrent", E().convertCurrent.load()); }
// Returns the full length of the reason, not what fitted. For "cancelled" and a size of 4 it
// writes "can" with its terminator and returns 9.
int CutEngineConvertGetEndReason(char* text, int size) {
  const std::string reason = E().EndReason();
  Note("CutEngineConvertGetEndReason");
  // A negative duration stands for "no export", so a test must set convertDuration before a reason
  // can be read. The buffer is not touched here.
  if (E().convertDuration.load() < 0) return -1;
  // The reason goes through "%s" so that a percent sign in it is not taken as a format.
  if (text != nullptr && size > 0) std::snprintf(text, static_cast<size_t>(size), "%s", reason.c_str());
  return static_cast<int>(reason.size());
}

int CutEngineConvertSetConvertRenderShow(int flag) {
  return static_cast<int>(Go("CutEngineConvertSetConvertRenderShow", 0, flag));
}

void CutEngineSetMsgCallback(CutEngineMsgCallback callback) {
  // A function pointer does not convert to const void* by static_cast, which is what ToArg would
  // try, hence the explicit cast. Passing null unregisters: Fire then does nothing.
  Note("CutEngineSetMsgCallback", reinterpret_cast<const void*>(callback));
  E().StoreCallback(callback);
}
void CutEngineSetMsgHwnd(void* window) { Note("CutEngineSetMsgHwnd", window); }
void CutEngineAbort(void) { Note("CutEngineAbort"); }

int CutEngine_Play(const char* path, DECODER_INFO* info, void* host, int kind) {
  return static_cast<int>(Go("CutEngine_Play", 0, path, info, host, kind));
}
// Starting playback moves no clock. A test that wants progress sets renderDuration and
// renderCurrent itself.
int CutEngineRender(int64_t start, void* host, void* secondHost) {
  return static_cast<int>(Go("CutEngineRender", 0, start, host, secondHost));
}
int CutEngineRender3(int64_t start, int64_t end, void* host, void* secondHost) {
  return static_cast<int>(Go("CutEngineRender3", 0, start, end, host, secondHost));
}
int CutEngineRender2(int id, void* host) { return static_cast<int>(Go("CutEngineRender2", 0, id, host)); }
// The argument called unused is logged as well, so host is argument 2 and secondHost argument 3 of
// the Call.
int CutEngineRender_Item(int id, int unused, void* host, void* secondHost) {
  return static_cast<int>(Go("CutEngineRender_Item", 0, id, unused, host, secondHost));
}
int CutEngineRender_Item2(int id, int unused, void* host, void* secondHost) {
  return static_cast<int>(Go("CutEngineRender_Item2", 0, id, unused, host, secondHost));
}
int CutEngineRender_Item3(void) { return static_cast<int>(Go("CutEngineRender_Item3", 0)); }
int CutEngineRenderPause(void) { return static_cast<int>(Go("CutEngineRenderPause", 0)); }
int CutEngineRenderResume(void) { return static_cast<int>(Go("CutEngineRenderResume", 0)); }
int CutEngineRenderSeek(int64_t t) {
  const int result = static_cast<int>(Go("CutEngineRenderSeek", 0, t));
  // The clock moves on success alone; after a forced error CutEngineRenderGetCurrent still
  // defaults to the old position.
  if (result == 0) E().renderCurrent.store(t);
  return result;
}
int64_t CutEngineRenderGetDuration(void) { return Go("CutEngineRenderGetDuration", E().renderDuration.load()); }
int64_t CutEngineRenderGetCurrent(void) { return Go("CutEngineRenderGetCurrent", E().renderCurrent.load()); }
// The volume is kept even if a forced error is returned, and CutEngineRenderGetVolume reports it
// by default.
int CutEngineRenderSetVolume(int volume) {
  E().volume.store(volume);
  return static_cast<int>(Go("CutEngineRenderSetVolume", 0, volume));
}
int CutEngineRenderGetVolume(void) { return static_cast<int>(Go("CutEngineRenderGetVolume", E().volume.load())); }
int CutEngineGetCurrentBitmap(void** pixels, int* width, int* height, int* stride, int* order) {
  return static_cast<int>(Go("CutEngineGetCurrentBitmap", -1, pixels, width, height, stride, order));
}
