/*
 * Plays the part of the Reelshift C functions for tests, with a single FakeReelshift object
 * holding the log, the prepared answers and the player state. The C functions log their call as
 * ready-made text through Note, then read or change that state; a test reads it back and fires the
 * stored crop and end callbacks by hand. Bitmap decoding can be held, so a test can act while a
 * caller is stuck inside it. One mutex guards the containers and is released before callbacks run;
 * currentTime, duration and running are accessed without it.
 */
#include "FakeReelshift.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>

namespace fakereelshift {

namespace {

// Prints a word instead of the address so that expected texts do not change between runs.
std::string Ptr(const void* p) { return p ? "ptr" : "null"; }
// Null is printed without quotes, which tells it apart from an empty text, printed as a pair of
// quotes.
std::string Text(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }

// Streams the parts from left to right with a comma between them: Join(1, 2, Text("a")) gives 1,
// 2, "a". It adds no quotes itself, which is why texts go through Text first.
template <class... T>
std::string Join(const T&... parts) {
  std::ostringstream out;
  bool first = true;
  ((out << (first ? "" : ", ") << parts, first = false), ...);
  return out.str();
}

}  // namespace

FakeReelshift& FakeReelshift::Instance() {
  static FakeReelshift fake;
  return fake;
}

// Also lets go of decodings still held, so no thread of a finished test stays blocked.
// decodingsWaiting_ is left alone on purpose: each released thread lowers it itself, and zeroing
// it here would drive it below 0.
void FakeReelshift::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.clear();
  results_.clear();
  media_.clear();
  frame_.reset();
  decodingHeld_ = false;
  decodingWaitsRunOut_ = 0;
  decodingLetGo_.notify_all();
  items_ = nullptr;
  renderedCount_ = 0;
  cropFunction_ = nullptr;
  lastOptions_.reset();
  convertItems_.clear();
  endFunction_ = nullptr;
  convertReason_.clear();
  currentTime = 0;
  duration = 0;
  running = 0;
}

std::vector<std::string> FakeReelshift::CallTexts() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::string> out;
  for (const auto& call : calls_) out.push_back(call.second);
  return out;
}

std::vector<std::string> FakeReelshift::CallNames() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::string> out;
  for (const auto& call : calls_) out.push_back(call.first);
  return out;
}

// Compares the bare function name, so the arguments play no part.
int FakeReelshift::Count(const std::string& name) const {
  std::lock_guard<std::mutex> hold(lock_);
  int n = 0;
  for (const auto& call : calls_) n += call.first == name ? 1 : 0;
  return n;
}

void FakeReelshift::ClearCalls() {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.clear();
}

// Stays in force for each later call that asks Answer for this name, until it is replaced or Reset
// runs; there is no queue of one-time results here.
void FakeReelshift::SetResult(const std::string& name, int64_t value) {
  std::lock_guard<std::mutex> hold(lock_);
  results_[name] = value;
}

void FakeReelshift::SetMediaInfo(const std::string& path, const reelshift::DECODER_INFO& info) {
  std::lock_guard<std::mutex> hold(lock_);
  media_[path] = info;
}

// Shortcut for a clip with video and one audio stream at 64 by 48; the other fields are zero.
void FakeReelshift::SetClip(const std::string& path, int64_t duration) {
  reelshift::DECODER_INFO info{};
  info.m_Duration = duration;
  info.m_bVideoStream = 1;
  info.m_AudioSteamCnt = 1;
  info.m_Width = 64;
  info.m_Height = 48;
  SetMediaInfo(path, info);
}

// Replaces the pixels that CurrentFrame hands out by pointer, so pointers obtained earlier must no
// longer be used. An empty optional makes bitmap requests fail.
void FakeReelshift::SetFrame(std::optional<Frame> frame) {
  std::lock_guard<std::mutex> hold(lock_);
  frame_ = std::move(frame);
}

reelshift::MediaItem* FakeReelshift::Items() const {
  std::lock_guard<std::mutex> hold(lock_);
  return items_;
}

int FakeReelshift::RenderedCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return renderedCount_;
}

ReelshiftCallback FakeReelshift::CropFunction() const {
  std::lock_guard<std::mutex> hold(lock_);
  return cropFunction_;
}

// CropFunction takes and releases the lock before the call, so the callback may use the fake
// freely. False tells the test that no callback was registered.
bool FakeReelshift::FireCrop() {
  ReelshiftCallback function = CropFunction();
  if (function == nullptr) return false;
  function();
  return true;
}

// Waits for the thread to end, so the callback's effects are complete on return. The callback must
// not wait for the calling thread.
bool FakeReelshift::FireCropFromThread() {
  ReelshiftCallback function = CropFunction();
  if (function == nullptr) return false;
  std::thread(function).join();
  return true;
}

// Mind the order: the text comes first as a parameter, but the stored pair is (name, text), which
// CallNames and CallTexts rely on.
void FakeReelshift::Record(std::string text, const std::string& name) {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.emplace_back(name, std::move(text));
}

int64_t FakeReelshift::Answer(const std::string& name, int64_t fallback) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = results_.find(name);
  return it == results_.end() ? fallback : it->second;
}

// Hands out a pointer to one shared copy, so the next successful lookup overwrites it, even for
// another path. A caller must copy what it needs first and must not free it. Being a copy, it also
// shields the test's record from changes the caller makes.
bool FakeReelshift::Media(const std::string& path, reelshift::DECODER_INFO** out) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = media_.find(path);
  if (it == media_.end()) return false;
  handedOut_ = it->second;
  *out = &handedOut_;
  return true;
}

void FakeReelshift::HoldDecoding(bool hold) {
  std::lock_guard<std::mutex> guard(lock_);
  decodingHeld_ = hold;
  decodingLetGo_.notify_all();
}

// Lets a test wait until a caller is really stuck in Decode before acting. Without a hold the
// count goes up and down under one lock, so nobody sees it rise.
int FakeReelshift::DecodingsWaiting() const {
  std::lock_guard<std::mutex> guard(lock_);
  return decodingsWaiting_;
}

int FakeReelshift::DecodingWaitsRunOut() const {
  std::lock_guard<std::mutex> guard(lock_);
  return decodingWaitsRunOut_;
}

// Waiting releases lock_, so other calls go on while a decoding is held. The time limit keeps a
// forgotten hold from hanging the test run.
void FakeReelshift::Decode() {
  std::unique_lock<std::mutex> hold(lock_);
  ++decodingsWaiting_;
  // wait_for returns the predicate's value, so false means the hold was still on when the time ran
  // out. That is counted so a test can tell it from a proper release.
  if (!decodingLetGo_.wait_for(hold, std::chrono::milliseconds(kDecodeHoldLimitMs), [this] { return !decodingHeld_; }))
    ++decodingWaitsRunOut_;
  --decodingsWaiting_;
}

// The pixels stay owned by the fake and are not copied. Without a frame the outputs are left
// untouched.
bool FakeReelshift::CurrentFrame(unsigned char** pixels, int* width, int* height) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!frame_) return false;
  *pixels = frame_->pixels.data();
  *width = frame_->width;
  *height = frame_->height;
  return true;
}

// Keeps the caller's pointer, not a copy, so Items() shows later changes to the array, which must
// still be alive when a test reads it.
void FakeReelshift::Rendered(reelshift::MediaItem* items, int count) {
  std::lock_guard<std::mutex> hold(lock_);
  items_ = items;
  renderedCount_ = count;
}

// Copies the items and options, so they can be checked after the caller has freed them. The
// previous conversion is cleared first: null options or a count of 0 leave nothing behind from it.
void FakeReelshift::Converted(const reelshift::MediaItem* items, int count, const ConvertOpts* options) {
  std::lock_guard<std::mutex> hold(lock_);
  lastOptions_.reset();
  convertItems_.clear();
  if (options != nullptr) lastOptions_ = *options;
  if (items != nullptr && count > 0) convertItems_.assign(items, items + count);
}

void FakeReelshift::StoreEndFunction(ReelshiftCallback function) {
  std::lock_guard<std::mutex> hold(lock_);
  endFunction_ = function;
}

std::optional<ConvertOpts> FakeReelshift::LastOptions() const {
  std::lock_guard<std::mutex> hold(lock_);
  return lastOptions_;
}

std::vector<reelshift::MediaItem> FakeReelshift::LastConvertItems() const {
  std::lock_guard<std::mutex> hold(lock_);
  return convertItems_;
}

// The pointer is fetched under the lock and called outside it, because the callback may well ask
// for the convert result, which locks again.
bool FakeReelshift::FireConvertEnd() {
  ReelshiftCallback function = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    function = endFunction_;
  }
  if (function == nullptr) return false;
  function();
  return true;
}

void FakeReelshift::SetConvertReason(const std::string& reason) {
  std::lock_guard<std::mutex> hold(lock_);
  convertReason_ = reason;
}

std::string FakeReelshift::ConvertReason() const {
  std::lock_guard<std::mutex> hold(lock_);
  return convertReason_;
}

void FakeReelshift::StoreCropFunction(ReelshiftCallback function) {
  std::lock_guard<std::mutex> hold(lock_);
  cropFunction_ = function;
}

}  // namespace fakereelshift

using fakereelshift::FakeReelshift;
using fakereelshift::Join;
using fakereelshift::Ptr;
using fakereelshift::Text;

namespace {

FakeReelshift& Fake() { return FakeReelshift::Instance(); }

void Note(const std::string& name, const std::string& args) { Fake().Record(name + "(" + args + ")", name); }

}  // namespace

int Reelshift_GetMediaInfo(const char* path, const char* thumbnail, reelshift::DECODER_INFO** out, int audioFile) {
  // Logs what *out held on entry, before Media replaces it.
  Note("Reelshift_GetMediaInfo", Join(Text(path), Text(thumbnail), Ptr(out ? *out : nullptr), audioFile));
  // An unknown path fails whatever result was set. For a known path *out is already filled when
  // Answer is asked, so a forced error still leaves it pointing at the record.
  if (path == nullptr || out == nullptr || !Fake().Media(path, out)) return -1;
  return static_cast<int>(Fake().Answer("Reelshift_GetMediaInfo", 0));
}

int Reelshift_Render(reelshift::MediaItem* items, void* view, int width, int height, int count, void* cropView,
                     int cropWidth, int cropHeight) {
  Note("Reelshift_Render", Join(Ptr(items), Ptr(view), width, height, count, Ptr(cropView), cropWidth, cropHeight));
  const int result = static_cast<int>(Fake().Answer("Reelshift_Render", 0));
  // A refused render keeps the earlier items and does not start the player.
  if (result == 0) {
    Fake().Rendered(items, count);
    Fake().running = 1;
  }
  return result;
}

void Reelshift_Render_SetCrop(int x, int y, int width, int height) {
  Note("Reelshift_Render_SetCrop", Join(x, y, width, height));
}

void Reelshift_SetReadCropDataFunction(ReelshiftCallback function) {
  Note("Reelshift_SetReadCropDataFunction", Ptr(reinterpret_cast<const void*>(function)));
  Fake().StoreCropFunction(function);
}

int Reelshift_RenderSeek(int64_t position) {
  Note("Reelshift_RenderSeek", Join(position));
  // Moves the clock whatever result the test has set.
  Fake().currentTime = position;
  return static_cast<int>(Fake().Answer("Reelshift_RenderSeek", 0));
}

int Reelshift_Pause(void) {
  Note("Reelshift_Pause", "");
  return static_cast<int>(Fake().Answer("Reelshift_Pause", 0));
}

int Reelshift_Resume(void) {
  Note("Reelshift_Resume", "");
  return static_cast<int>(Fake().Answer("Reelshift_Resume", 0));
}

// Answers the running flag as it is: 1 after a successful Reelshift_Render, 0 after
// Reelshift_Abort or Reset. SetResult has no effect on it, nor on the two clock getters below.
int Reelshift_IsEnd(void) {
  Note("Reelshift_IsEnd", "");
  return Fake().running.load();
}

int64_t Reelshift_GetCurrentTime(void) {
  Note("Reelshift_GetCurrentTime", "");
  return Fake().currentTime.load();
}

int64_t Reelshift_GetDuration(void) {
  Note("Reelshift_GetDuration", "");
  return Fake().duration.load();
}

int Reelshift_GetCurrentBitmap(unsigned char** pixels, int* width, int* height, int* unused1, int* unused2) {
  Note("Reelshift_GetCurrentBitmap",
       Join(Ptr(pixels ? *pixels : nullptr), width ? *width : -1, height ? *height : -1, Ptr(unused1), Ptr(unused2)));
  if (pixels == nullptr || width == nullptr || height == nullptr) return -1;
  // May block while the test holds decoding. The frame is fetched afterwards, so one set during
  // the hold is the one returned.
  Fake().Decode();
  return Fake().CurrentFrame(pixels, width, height) ? 0 : -1;
}

// The request is a heap int that starts at 0 and becomes 1 once decoded. The caller owes exactly
// one Reelshift_EndCurrentBitmap for it, which frees it.
void* Reelshift_BeginCurrentBitmap(void) {
  Note("Reelshift_BeginCurrentBitmap", "");
  return new int(0);
}

// Marks the request after the wait, so the request must stay alive, with no End called on it,
// until this returns.
int Reelshift_DecodeCurrentBitmap(void* request) {
  Note("Reelshift_DecodeCurrentBitmap", Ptr(request));
  if (request == nullptr) return -1;
  Fake().Decode();
  *static_cast<int*>(request) = 1;
  return 0;
}

int Reelshift_EndCurrentBitmap(void* request, unsigned char** pixels, int* width, int* height) {
  Note("Reelshift_EndCurrentBitmap", Join(Ptr(request), Ptr(pixels), Ptr(width), Ptr(height)));
  // Takes ownership before any check, so the request is freed on the failing paths too and must
  // not be used again.
  const std::unique_ptr<int> decoded(static_cast<int*>(request));
  // A value other than 1 means the request was never decoded, so End straight after Begin answers
  // -1.
  if (decoded == nullptr || *decoded != 1 || pixels == nullptr || width == nullptr || height == nullptr) return -1;
  return Fake().CurrentFrame(pixels, width, height) ? 0 : -1;
}

void Reelshift_Abort(void) {
  Note("Reelshift_Abort", "");
  // Does not lift a decoding hold: a caller waiting in Decode stays there until
  // HoldDecoding(false), Reset or the time limit.
  Fake().running = 0;
}

void Reelshift_Destory(void) { Note("Reelshift_Destory", ""); }

int Reelshift_Convert(reelshift::MediaItem* items, int count, ConvertOpts* options, void* view, int width, int height,
                      int64_t reserved) {
  Note("Reelshift_Convert", Join(Ptr(items), count, Ptr(options), Ptr(view), width, height, reserved));
  // Stored before the answer, so a conversion the test refuses can still be inspected. The end
  // callback is not called from here; the test does that with FireConvertEnd.
  Fake().Converted(items, count, options);
  return static_cast<int>(Fake().Answer("Reelshift_Convert", 0));
}

void Reelshift_ConvertEndCallBack(ReelshiftCallback function) {
  Note("Reelshift_ConvertEndCallBack", Ptr(reinterpret_cast<const void*>(function)));
  Fake().StoreEndFunction(function);
}

void Reelshift_ShowConvertPreview(int show) { Note("Reelshift_ShowConvertPreview", Join(show)); }

int Reelshift_GetConvertResult(void) {
  Note("Reelshift_GetConvertResult", "");
  // Answers -1 until the test sets a result, even after a conversion was started.
  return static_cast<int>(Fake().Answer("Reelshift_GetConvertResult", -1));
}

// Cuts the text to fit the buffer but returns its full length: "disk full" with a size of 5 writes
// "disk" and returns 9. Without a reason it writes an empty text and returns 0.
int Reelshift_GetConvertReason(char* text, int size) {
  Note("Reelshift_GetConvertReason", Join(Ptr(text), size));
  const std::string reason = Fake().ConvertReason();
  if (text != nullptr && size > 0) std::snprintf(text, static_cast<size_t>(size), "%s", reason.c_str());
  return static_cast<int>(reason.size());
}
