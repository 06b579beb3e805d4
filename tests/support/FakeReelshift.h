// A recording stand-in for the converter layer (libReelshift): every function
// of Reelshift.h with the same C interface, for tests of the Basic editor's
// bridge and player. Link the object library cutdesk_fake_reelshift: its
// definitions then take the place of the real layer's in the test program.
// Every call is recorded as text; results, media records, the clock, the end
// flag and the frame are set by the test; the registered crop function is
// fired by the test from this or another thread.
//
// Thread-safe: calls and the test's settings may come from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Reelshift.h"

namespace fakereelshift {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // x, R, G, B per pixel, width * 4 per row
};

class FakeReelshift {
 public:
  static FakeReelshift& Instance();

  // Forgets calls, results, media, the frame, the clock, the crop function
  // and the items; the preview is not running.
  void Reset();

  // "Name(arg, ...)" of every call, in order: integers as numbers, texts
  // quoted, pointers "null" or "ptr".
  std::vector<std::string> CallTexts() const;
  std::vector<std::string> CallNames() const;
  int Count(const std::string& name) const;
  void ClearCalls();

  // Every call of `name` answers `value` (integer results only).
  void SetResult(const std::string& name, int64_t value);
  // Reelshift_GetMediaInfo of `path` hands out `info` and answers 0; other paths -1.
  void SetMediaInfo(const std::string& path, const reelshift::DECODER_INFO& info);
  // The same for a clip of `duration` microseconds with a 64 x 48 picture
  // and one sound stream.
  void SetClip(const std::string& path, int64_t duration);
  // What Reelshift_GetCurrentBitmap hands out; none answers -1.
  void SetFrame(std::optional<Frame> frame);
  // A slow decoder: while held, the decoding of a snapshot's picture
  // (Reelshift_DecodeCurrentBitmap, and so Reelshift_GetCurrentBitmap) waits
  // until the hold is let go, kDecodeHoldLimitMs at most. Decodings that
  // wait now, and those whose wait ran out (a caller that waited for the
  // decoder rather than letting it work apart).
  static constexpr int kDecodeHoldLimitMs = 3000;
  void HoldDecoding(bool hold);
  int DecodingsWaiting() const;
  int DecodingWaitsRunOut() const;

  // The preview's clock (microseconds).
  std::atomic<int64_t> currentTime{0};
  std::atomic<int64_t> duration{0};
  // Reelshift_IsEnd's answer: a successful render sets it to 1, an abort to 0.
  std::atomic<int> running{0};

  // The items of the last successful render and their count there.
  reelshift::MediaItem* Items() const;
  int RenderedCount() const;
  // The registered crop function, called on this thread or on a thread of
  // its own (waiting for that thread); nothing without one.
  bool FireCrop();
  bool FireCropFromThread();

  // The last Reelshift_Convert's options and items (copies taken during the
  // call), and the end function registered after it; FireConvertEnd calls
  // that function on this thread (false without one).
  std::optional<ConvertOpts> LastOptions() const;
  std::vector<reelshift::MediaItem> LastConvertItems() const;
  bool FireConvertEnd();
  // What Reelshift_GetConvertReason hands out ("" after Reset).
  void SetConvertReason(const std::string& reason);
  std::string ConvertReason() const;

  // ---- Used by the stand-in functions ----
  void Converted(const reelshift::MediaItem* items, int count, const ConvertOpts* options);
  void StoreEndFunction(ReelshiftCallback function);
  void Record(std::string text, const std::string& name);
  int64_t Answer(const std::string& name, int64_t fallback) const;
  bool Media(const std::string& path, reelshift::DECODER_INFO** out);
  bool CurrentFrame(unsigned char** pixels, int* width, int* height);
  void Decode();  // waits while decoding is held
  void Rendered(reelshift::MediaItem* items, int count);
  void StoreCropFunction(ReelshiftCallback function);

 private:
  FakeReelshift() = default;
  ReelshiftCallback CropFunction() const;

  mutable std::mutex lock_;
  std::vector<std::pair<std::string, std::string>> calls_;  // name, text
  std::map<std::string, int64_t> results_;
  std::map<std::string, reelshift::DECODER_INFO> media_;
  reelshift::DECODER_INFO handedOut_{};
  std::optional<Frame> frame_;
  std::condition_variable decodingLetGo_;
  bool decodingHeld_ = false;
  int decodingsWaiting_ = 0;
  int decodingWaitsRunOut_ = 0;
  reelshift::MediaItem* items_ = nullptr;
  int renderedCount_ = 0;
  ReelshiftCallback cropFunction_ = nullptr;
  std::optional<ConvertOpts> lastOptions_;
  std::vector<reelshift::MediaItem> convertItems_;
  ReelshiftCallback endFunction_ = nullptr;
  std::string convertReason_;
};

}  // namespace fakereelshift
