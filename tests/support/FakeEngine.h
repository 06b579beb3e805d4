// A recording stand-in for the edit engine (libCutEngine_mac): every exported
// function of cutengine/CutEngine.h with the same C interface, for tests of
// code that calls the engine. Link the library cutdesk_fake_engine instead of
// the engine. Every call is recorded with its arguments; results are set by
// the test (additions hand out increasing ids by default, everything else
// answers 0); the player's and the export's clocks are the test's; the stored
// message callback is fired by the test from any thread.
//
// Thread-safe: calls and the test's settings may come from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "cutengine/ConvertOpts.h"
#include "cutengine/CutEngine.h"

namespace fakeengine {

// One argument: an integer (ints, 64-bit times, flags), a text (paths, names)
// or a pointer (records, views).
using Arg = std::variant<int64_t, std::string, const void*>;

struct Call {
  std::string name;
  std::vector<Arg> args;

  int64_t Int(size_t k) const;
  std::string Text(size_t k) const;
  const void* Pointer(size_t k) const;
  // "name(1, 2, \"text\", ptr)"; pointers read "null" or "ptr".
  std::string Str() const;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

class FakeEngine {
 public:
  static FakeEngine& Instance();

  // Forgets calls, results, media, rectangles, effects, clocks, the callback
  // and the hook; ids start at 1 again.
  void Reset();

  std::vector<Call> Calls() const;
  // The calls of one function, in order.
  std::vector<Call> Calls(const std::string& name) const;
  // "name(...)" of every call, in order (Call::Str).
  std::vector<std::string> CallTexts() const;
  // Only the function names, in order.
  std::vector<std::string> CallNames() const;
  void ClearCalls();

  // Every call of `name` answers `value` (an integer result; pointers
  // written by getters keep their own rules below).
  void SetResult(const std::string& name, int64_t value);
  // The next call of `name` answers `value` (before SetResult's).
  void QueueResult(const std::string& name, int64_t value);

  // CutEngine_GetMediaInfo of `path` fills `info` and answers 0; other paths -1.
  void SetMediaInfo(const std::string& path, const DECODER_INFO& info);
  // What CutEngine_GetCropRect / CutEngine_GetShowRect report for an item
  // (answer 0); an item without one answers -1 and writes nothing.
  void SetCropRect(int id, Rect rect);
  void SetShowRect(int id, Rect rect);
  // The effect templates an item holds (CutEngine_AddEffect adds to it).
  std::vector<int> EffectsOf(int id) const;

  // The player's clock: CutEngineRenderGetDuration / GetCurrent answer these;
  // CutEngineRenderSeek sets the current time.
  std::atomic<int64_t> renderDuration{-1};
  std::atomic<int64_t> renderCurrent{-1};
  // The export's: CutEngineConvertGetDuration / GetCurrent.
  std::atomic<int64_t> convertDuration{-1};
  std::atomic<int64_t> convertCurrent{-1};

  // Probe batches (CutEngine_BeginMediaInfoBatch / End, not recorded as
  // calls): how deep they are now, how many were opened, and how many
  // CutEngine_GetMediaInfo calls came while one was open.
  std::atomic<int> mediaInfoBatchDepth{0};
  std::atomic<int> mediaInfoBatches{0};
  std::atomic<int> probesInBatch{0};

  // The record of the last CutEngineConvert call.
  ConvertOpts LastConvertOpts() const;
  // What CutEngineConvertGetEndReason reports (it answers -1 while the export
  // has no duration, as without an export).
  void SetEndReason(const std::string& reason);
  std::string EndReason() const;

  // The callback registered last (null before one is).
  CutEngineMsgCallback Callback() const;
  // Calls it on this thread; nothing without one.
  void Fire(int code, int argument);
  // Calls it on a thread of its own and waits for that thread to end.
  void FireFromThread(int code, int argument);

  // Runs inside every call, after it is recorded and before it answers, on
  // the caller's thread (a test's way to act while the engine is busy).
  void SetHook(std::function<void(const Call&)> hook);

  // ---- Used by the stand-in functions ----
  void Record(Call call);
  int64_t Answer(const std::string& name, int64_t fallback);
  int NextId();
  bool MediaInfo(const std::string& path, DECODER_INFO* info) const;
  bool CropRect(int id, Rect* rect) const;
  bool ShowRect(int id, Rect* rect) const;
  void AddEffectTo(int id, int templateId, int instance);
  void RemoveEffect(int id, int instance);
  int EffectCount(int id) const;
  int EffectTemplate(int id, int index) const;
  void StoreConvertOpts(const ConvertOpts& options);
  void StoreCallback(CutEngineMsgCallback callback);
  std::atomic<int> mute{0};
  std::atomic<int> volume{100};

 private:
  FakeEngine() = default;

  mutable std::mutex lock_;
  std::vector<Call> calls_;
  std::map<std::string, int64_t> fixed_;
  std::map<std::string, std::vector<int64_t>> queued_;
  std::map<std::string, DECODER_INFO> media_;
  std::map<int, Rect> cropRects_;
  std::map<int, Rect> showRects_;
  std::map<int, std::vector<std::pair<int, int>>> effects_;  // item: (template, instance)
  ConvertOpts convertOpts_{};
  std::string endReason_;
  int nextId_ = 1;
  std::atomic<CutEngineMsgCallback> callback_{nullptr};
  std::function<void(const Call&)> hook_;
};

}  // namespace fakeengine
