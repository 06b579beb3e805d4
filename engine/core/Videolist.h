// One track of the timeline: items kept sorted by start, activated and
// deactivated as the time passes, asked for their pictures and sound at every
// tick.
//
// Edits run on the main thread and hold the track's lock exclusively. The
// passes (activation, seek, picture, sound) hold it shared: a preview pass
// only tries it and skips the track for that tick while an edit runs; an
// export pass waits for the edit to finish.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "VideoItem.h"

class CVideolist {
 public:
  static constexpr int64_t kDefaultStartAhead = 1000000;  // the player's look-ahead (µs)
  // The items a pass composes: the first two items on screen in start order
  // (GetVideoBuffer and GetAudioBuffer read no others). Only these are made
  // active; further items on at the same time are left out of the pictures
  // and the sound (never out of the track) while so many are on. An item left
  // out becomes composed once fewer than two items before it are on screen:
  // from then on until its end it stays composed, so each item is composed
  // over one stretch of time (ForEachComposedFrom).
  static constexpr int kComposedItems = 2;
  // The items whose decoders start ahead of the time they become composed,
  // at once: those whose stretch begins soonest within the look-ahead. With kComposedItems, what bounds a track's decoders whatever
  // it holds; an item is started ahead only for a stretch it will be
  // composed in, so no decoder is started to be stopped again.
  static constexpr int kStartedAhead = 2;
  static constexpr int kMaxDecoders = kComposedItems + kStartedAhead;

  // A new item: its identifier, or -1 when the track is full.
  int AddVideoItem(const char* path, const DECODER_INFO* info, int64_t inPoint, int64_t start, int64_t end, int kind);
  int deleteVideoItem(int id);
  int SwapvideoItem(int first, int second);
  // The item, or null. Main thread.
  CVideoItem* SearchItem(int id);
  // Splits the item at timeline time t: the new second part's identifier, or
  // -1 (no such item, t not strictly inside it, or the track is full).
  int splitVideo(int id, int64_t t);
  int SetVideoTime(int id, int64_t inPoint, int64_t start, int64_t end);

  int count();
  // Identifier at `index` in start order, or -1.
  int IdAt(int index);

  int Init(int num, int den, int sampleRate, int channels, int bits, int width, int height);
  // The activation pass at time t: the items on screen at t that are
  // composed (kComposedItems) are made active, and the decoders of the
  // kStartedAhead items that become composed soonest within the look-ahead
  // (one second unless set) are started ahead at the source position of
  // that time, so that they deliver from it. Every other item is
  // uninitialised.
  int NextTime(int64_t t);
  // How far ahead of its item a decoder starts (µs). An export, which runs
  // faster than real time, looks further ahead than the player.
  void SetStartAhead(int64_t micros) { startAhead_.store(micros); }
  // Starts the decoders of the items that become composed at t or within
  // the look-ahead after it, as the first activation pass at t keeps them
  // (see NextTime), before that pass (which then shows their pictures).
  void StartAheadFrom(int64_t t);
  // Positions the composed items on screen at t (kComposedItems) and
  // uninitialises every other item.
  void Seek(int64_t t);
  // The items on screen at the last activation pass or seek that were left
  // out for being more than the track composes (0 when none).
  int LeftOut() const { return leftOut_.load(); }
  // True when every item on screen at the last pass can be read at once (see
  // CVideoItem::HasFirstDelivery); false while an edit holds the track.
  bool HasFirstDelivery(int soundBytes);
  // Why an item's media could not be decoded (see
  // CVideoItem::FailureReason), or "" when all can.
  std::string DecodingFailure();
  // The items on screen whose decoders have delivered all their sources hold
  // while their clips run on at least `minShortfall` µs past `t` end at `t`
  // (CVideoItem::mediaEnd); a sentence for each, naming its file and times,
  // joins `notes`. `t` is the time the next frame is composed at.
  void EndItemsWithoutMedia(int64_t t, int64_t minShortfall, std::vector<std::string>& notes);
  // What lies on this track at `t`.
  struct Coverage {
    bool live = false;                // an item that still has media
    bool ended = false;               // an item past the end of its media, within its clip
    int64_t endedUntil = INT64_MAX;   // the earliest clip end among those
    int64_t nextStart = INT64_MAX;    // the earliest item start after t
  };
  void Cover(int64_t t, Coverage& coverage);
  // Draws the first active item into `a` and the second picture into `b`
  // (with `transitions`: the second item, or nothing when there is none;
  // without: the second item, or the first one whole). A null `b` draws no
  // second picture, but every active item is still read.
  void GetVideoBuffer(unsigned char* a, unsigned char* b, int transitions);
  // The pictures the items' decoders deliver (CVideoItem::
  // VideoItemInitialize); kPictureBgra unless set. A change uninitialises
  // the items, which start again in the new format.
  void SetPictureFormat(int32_t format);
  // The first active item's decoded picture as it is (the picture
  // GetVideoBuffer composes when every item ShowsPlainPicture), or black.
  void GetPlainPicture(unsigned char* target);
  // True when the track has items and each ShowsPlainPicture at W × H.
  bool ShowsPlainPictures(int W, int H);
  void GetAudioBuffer(unsigned char* out, unsigned char* scratch, int bytes);
  void UnInit();

  // Runs `use(item, index)` on the first item of the last activation (the
  // track's current item) under the track's shared lock, tried only: false
  // when the track is empty or an edit holds the lock.
  bool WithCurrentItem(const std::function<void(CVideoItem& item, int index)>& use);

  int64_t duration() const { return duration_; }
  void SetWaitMode(int mode) { waitMode_.store(mode); }
  std::atomic<int> mute{0};

 private:
  class PassLock;
  int IndexOf(int id) const;
  // By start; `changed` names the one item whose start changed (or that
  // was appended) in a list that was in order.
  void Sort();
  void Sort(size_t changed);
  CVideoItem* ActiveItem(int offset) const;
  // Walks the items in start order with the time from which each is composed
  // (see kComposedItems): `visit(index, item, composedFrom)`, where
  // composedFrom is the later of the item's start and the second latest end
  // of the items before it (at or after its own end: never composed).
  template <typename Visit>
  void ForEachComposedFrom(Visit&& visit);
  void Enter(CVideoItem& item, int64_t t);
  // Starts the item's decoder ahead at source position `from`.
  void StartEarly(CVideoItem& item, int64_t from);
  // Initialises the item for this track's frames and picture format, its
  // decoder starting at `from` (the in-point unless given).
  int Initialize(CVideoItem& item, int64_t from = CVideoItem::kFromInPoint);
  // One frame's duration (µs), at least 1.
  int64_t FrameMicros() const;

  std::vector<std::unique_ptr<CVideoItem>> items_;
  mutable std::shared_mutex lock_;
  std::atomic<int> activating_{0};
  // The composed items of the last pass or seek: the first one's index, the
  // second one's (-1: none), and how many there are less one.
  std::atomic<int> firstActive_{0};
  std::atomic<int> secondActive_{-1};
  std::atomic<int> activeMinusOne_{-1};
  std::atomic<int> leftOut_{0};
  std::atomic<int> waitMode_{1};
  std::atomic<int64_t> startAhead_{kDefaultStartAhead};
  std::atomic<int32_t> pictureFormat_{kPictureBgra};
  int64_t duration_ = 0;
  int num_ = 1, den_ = 10, sampleRate_ = 22050, channels_ = 2, bits_ = 16, width_ = 0, height_ = 0;
};
