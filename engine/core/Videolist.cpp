#include "Videolist.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "EngineIds.h"
#include "ShareLayout.h"
#include "SortByStart.h"
#include "Utils.h"

// Shared hold of the track for a pass: tried in preview, waited for in export.
class CVideolist::PassLock {
 public:
  explicit PassLock(const CVideolist& list) : lock_(list.lock_, std::defer_lock) {
    if (list.waitMode_.load() == 0)
      lock_.lock();
    else
      lock_.try_lock();
  }
  bool held() const { return lock_.owns_lock(); }

 private:
  std::shared_lock<std::shared_mutex> lock_;
};

int CVideolist::IndexOf(int id) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->id == id) return static_cast<int>(i);
  return -1;
}

namespace {

int64_t ItemStart(const std::unique_ptr<CVideoItem>& item) { return item->start.load(); }

}  // namespace

void CVideolist::Sort() { engine::SortByStart(items_, ItemStart); }

void CVideolist::Sort(size_t changed) { engine::SortByStart(items_, ItemStart, changed); }

int CVideolist::AddVideoItem(const char* path, const DECODER_INFO* info, int64_t inPoint, int64_t start, int64_t end,
                             int kind) {
  if (info == nullptr) return -1;
  auto item = std::make_unique<CVideoItem>(path, info, kind);
  std::unique_lock<std::shared_mutex> guard(lock_);
  if (static_cast<int>(items_.size()) >= engine::kMaxListEntries) return -1;
  item->inPoint = inPoint;
  item->start = start;
  item->end = end;
  item->id = engine::NextItemId();
  int id = item->id;
  items_.push_back(std::move(item));
  Sort(items_.size() - 1);
  return id;
}

int CVideolist::deleteVideoItem(int id) {
  std::unique_ptr<CVideoItem> removed;
  {
    std::unique_lock<std::shared_mutex> guard(lock_);
    int index = IndexOf(id);
    if (index < 0) return -1;
    removed = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    Sort();
    activeMinusOne_.store(-1);  // indexes moved: the next pass finds the active items again
  }
  return 0;  // the item (and its decoder) goes here, outside the lock
}

int CVideolist::SwapvideoItem(int first, int second) {
  std::unique_lock<std::shared_mutex> guard(lock_);
  int a = IndexOf(first), b = IndexOf(second);
  if (a < 0 || b < 0) return -1;
  std::swap(items_[a], items_[b]);
  return 0;
}

CVideoItem* CVideolist::SearchItem(int id) {
  std::shared_lock<std::shared_mutex> guard(lock_);
  int index = IndexOf(id);
  return index < 0 ? nullptr : items_[index].get();
}

int CVideolist::splitVideo(int id, int64_t t) {
  std::unique_lock<std::shared_mutex> guard(lock_);
  int index = IndexOf(id);
  if (index < 0 || static_cast<int>(items_.size()) >= engine::kMaxListEntries) return -1;
  CVideoItem& item = *items_[index];
  if (!(item.start < t && t < item.end)) return -1;
  std::unique_ptr<CVideoItem> second = item.CloneSettings();
  second->inPoint = item.inPoint + t - item.start;
  second->start = t;
  second->end = item.end.load();
  second->id = engine::NextItemId();
  item.end = t;
  int newId = second->id;
  items_.insert(items_.begin() + index + 1, std::move(second));
  activeMinusOne_.store(-1);
  return newId;
}

int CVideolist::SetVideoTime(int id, int64_t inPoint, int64_t start, int64_t end) {
  std::unique_lock<std::shared_mutex> guard(lock_);
  int index = IndexOf(id);
  if (index < 0) return -1;
  items_[index]->inPoint = inPoint;
  items_[index]->start = start;
  items_[index]->end = end;
  Sort(static_cast<size_t>(index));
  activeMinusOne_.store(-1);
  return 0;
}

int CVideolist::count() {
  std::shared_lock<std::shared_mutex> guard(lock_);
  return static_cast<int>(items_.size());
}

int CVideolist::IdAt(int index) {
  std::shared_lock<std::shared_mutex> guard(lock_);
  if (index < 0 || index >= static_cast<int>(items_.size())) return -1;
  return items_[index]->id;
}

int CVideolist::Init(int num, int den, int sampleRate, int channels, int bits, int width, int height) {
  std::shared_lock<std::shared_mutex> guard(lock_);
  num_ = num;
  den_ = den;
  sampleRate_ = sampleRate;
  channels_ = channels;
  bits_ = bits;
  width_ = width;
  height_ = height;
  duration_ = 0;
  for (const auto& item : items_) {
    duration_ = std::max(duration_, item->end.load());
    item->mediaEnd.store(INT64_MAX);  // found anew by each composition
  }
  return 0;
}

template <typename Visit>
void CVideolist::ForEachComposedFrom(Visit&& visit) {
  // The two latest ends among the items walked so far: an item is on screen
  // from its start to its end, so from its own start on, the items before it
  // on screen are those that end later, and fewer than two do once the
  // second latest end has passed.
  int64_t latest = INT64_MIN, second = INT64_MIN;
  for (size_t i = 0; i < items_.size(); ++i) {
    CVideoItem& item = *items_[i];
    const int64_t end = item.EffectiveEnd();
    visit(i, item, std::max(item.start.load(), second));
    if (end > latest) {
      second = latest;
      latest = end;
    } else if (end > second) {
      second = end;
    }
  }
}

int64_t CVideolist::FrameMicros() const {
  return std::max<int64_t>(1, int64_t{1000000} * std::max(num_, 1) / std::max(den_, 1));
}

namespace {

// The items to start ahead at t: the kStartedAhead ones whose composed
// stretch begins soonest after t, within `ahead` (ties in start order).
// Chosen by that time, the choice only grows as the time passes: an item
// started ahead stays so until it is composed.
class AheadChoice {
 public:
  void Offer(size_t index, int64_t t, int64_t from, int64_t end, int64_t ahead) {
    if (!(t < from && from < end && from - t <= ahead)) return;
    for (int slot = 0; slot < CVideolist::kStartedAhead; ++slot) {
      if (from < from_[slot]) {
        for (int later = CVideolist::kStartedAhead - 1; later > slot; --later) {
          from_[later] = from_[later - 1];
          index_[later] = index_[later - 1];
        }
        from_[slot] = from;
        index_[slot] = index;
        return;
      }
    }
  }
  bool Chosen(size_t index) const {
    for (int slot = 0; slot < CVideolist::kStartedAhead; ++slot)
      if (from_[slot] != INT64_MAX && index_[slot] == index) return true;
    return false;
  }

 private:
  std::array<int64_t, CVideolist::kStartedAhead> from_ = Unset();
  std::array<size_t, CVideolist::kStartedAhead> index_{};

  static std::array<int64_t, CVideolist::kStartedAhead> Unset() {
    std::array<int64_t, CVideolist::kStartedAhead> unset;
    unset.fill(INT64_MAX);
    return unset;
  }
};

}  // namespace

int CVideolist::NextTime(int64_t t) {
  PassLock pass(*this);
  if (!pass.held()) return 0;
  activating_.store(1);
  const int64_t ahead = startAhead_.load();
  AheadChoice chosen;
  ForEachComposedFrom([&](size_t i, CVideoItem& item, int64_t from) {
    chosen.Offer(i, t, from, item.EffectiveEnd(), ahead);
  });
  int active = -1, first = firstActive_.load(), second = -1, leftOut = 0;
  ForEachComposedFrom([&](size_t i, CVideoItem& item, int64_t from) {
    item.waitMode.store(waitMode_.load());
    const int64_t end = item.EffectiveEnd();
    const bool composed = from <= t && t < end;
    if (!composed && item.start <= t && t < end) ++leftOut;
    if (composed) {
      (++active == 0 ? first : second) = static_cast<int>(i);
      Enter(item, t);
    } else if (chosen.Chosen(i)) {
      StartEarly(item, item.inPoint + from - item.start);
    } else {
      item.VideoItemUnInit();
    }
  });
  firstActive_.store(first);
  secondActive_.store(second);
  activeMinusOne_.store(active);
  leftOut_.store(leftOut);
  activating_.store(0);
  return 0;
}

// Its decoder starts now at the source position of the time it becomes
// composed, so that its picture and sound of that time are there then (anew
// when an edit moved an item that was on screen to a later time).
void CVideolist::StartEarly(CVideoItem& item, int64_t from) {
  if (item.onScreen.load()) item.VideoItemUnInit();
  if (!item.IsInitialised()) {
    if (Initialize(item, from) == 0) item.startedAheadAt.store(from);
    return;
  }
  // Started ahead for another time (an edit moved the item or the ones
  // before it): moved to this one.
  const int64_t startedAt = item.startedAheadAt.load();
  if (startedAt >= 0 && (from < startedAt || from - startedAt >= FrameMicros()) && item.seek(from) == 0)
    item.startedAheadAt.store(from);
}

int CVideolist::Initialize(CVideoItem& item, int64_t from) {
  return item.VideoItemInitialize(num_, den_, sampleRate_, channels_, bits_, width_, height_, pictureFormat_.load(),
                                  from);
}

void CVideolist::StartAheadFrom(int64_t t) {
  PassLock pass(*this);
  if (!pass.held()) return;
  const int64_t ahead = startAhead_.load();
  // The items NextTime(t) keeps: those composed from t on (the others
  // composed at t are entered by that pass) and those it starts ahead.
  AheadChoice chosen;
  ForEachComposedFrom([&](size_t i, CVideoItem& item, int64_t from) {
    chosen.Offer(i, t, from, item.EffectiveEnd(), ahead);
  });
  ForEachComposedFrom([&](size_t i, CVideoItem& item, int64_t from) {
    item.waitMode.store(waitMode_.load());
    if ((from == t && t < item.EffectiveEnd()) || chosen.Chosen(i)) StartEarly(item, item.inPoint + from - item.start);
  });
}

// An item composed at t. One that becomes composed now shows the picture of
// its time; one that was moves on to its next picture.
void CVideolist::Enter(CVideoItem& item, int64_t t) {
  const int64_t position = t - item.start + item.inPoint;
  const bool entering = !item.onScreen.exchange(true);
  if (!item.IsInitialised()) {
    Initialize(item, position);
    return;
  }
  if (!entering) {
    item.nextFrame();
    return;
  }
  // Started ahead: the decoder waits at the source position it was started
  // at; it is moved only when that is not this frame's.
  const int64_t startedAt = item.startedAheadAt.exchange(-1);
  if (startedAt >= 0 && (position < startedAt || position - startedAt >= FrameMicros())) item.seek(position);
}

void CVideolist::Seek(int64_t t) {
  PassLock pass(*this);
  if (!pass.held()) return;
  int active = -1, first = firstActive_.load(), second = -1, leftOut = 0;
  ForEachComposedFrom([&](size_t i, CVideoItem& item, int64_t from) {
    const int64_t end = item.EffectiveEnd();
    if (!(from <= t && t < end)) {
      if (item.start <= t && t < end) ++leftOut;
      item.VideoItemUnInit();
      return;
    }
    (++active == 0 ? first : second) = static_cast<int>(i);
    const int64_t position = item.inPoint + t - item.start;
    if (item.IsInitialised() && item.DecoderAtEnd()) item.VideoItemUnInit();
    if (!item.IsInitialised())
      Initialize(item, position);
    else
      item.seek(position);
    // Repositioned to t: the next activation pass moves it on.
    item.onScreen.store(true);
    item.startedAheadAt.store(-1);
  });
  firstActive_.store(first);
  secondActive_.store(second);
  activeMinusOne_.store(active);
  leftOut_.store(leftOut);
}

bool CVideolist::HasFirstDelivery(int soundBytes) {
  PassLock pass(*this);
  if (!pass.held()) return false;
  for (const auto& item : items_)
    if (item->onScreen.load() && !item->HasFirstDelivery(soundBytes)) return false;
  return true;
}

std::string CVideolist::DecodingFailure() {
  PassLock pass(*this);
  if (!pass.held()) return {};
  for (const auto& item : items_)
    if (item->DecoderFailed()) return item->FailureReason();
  return {};
}

void CVideolist::EndItemsWithoutMedia(int64_t t, int64_t minShortfall, std::vector<std::string>& notes) {
  PassLock pass(*this);
  if (!pass.held()) return;
  for (const auto& item : items_) {
    if (!item->onScreen.load() || t < item->start || t >= item->EffectiveEnd()) continue;
    if (item->end - t < minShortfall || !item->DecoderDeliveredAll()) continue;
    item->mediaEnd.store(t);
    const int64_t at = item->inPoint + t - item->start;
    const int64_t clipEnd = item->inPoint + item->end - item->start;
    char note[1200];
    std::snprintf(note, sizeof note, "The media of %s ends at %.3f s, before its clip's end at %.3f s", item->path(),
                  static_cast<double>(at) / 1e6, static_cast<double>(clipEnd) / 1e6);
    notes.emplace_back(note);
  }
}

void CVideolist::Cover(int64_t t, Coverage& coverage) {
  PassLock pass(*this);
  if (!pass.held()) {
    coverage.live = true;  // unknown: nothing may be skipped
    return;
  }
  for (const auto& item : items_) {
    const int64_t start = item->start, end = item->end, effectiveEnd = item->EffectiveEnd();
    if (start > t) {
      coverage.nextStart = std::min(coverage.nextStart, start);
    } else if (t < effectiveEnd) {
      coverage.live = true;
    } else if (t < end) {
      coverage.ended = true;
      coverage.endedUntil = std::min(coverage.endedUntil, end);
    }
  }
}

bool CVideolist::WithCurrentItem(const std::function<void(CVideoItem&, int)>& use) {
  std::shared_lock<std::shared_mutex> guard(lock_, std::try_to_lock);
  if (!guard.owns_lock()) return false;
  const int index = firstActive_.load();
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  use(*items_[index], index);
  return true;
}

CVideoItem* CVideolist::ActiveItem(int offset) const {
  const int active = activeMinusOne_.load();
  if (active < offset || offset < 0 || offset >= kComposedItems) return nullptr;
  const int index = offset == 0 ? firstActive_.load() : secondActive_.load();
  if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
  return items_[index].get();
}

void CVideolist::GetVideoBuffer(unsigned char* a, unsigned char* b, int transitions) {
  const size_t frameBytes = static_cast<size_t>(width_) * height_ * 4;
  if (activating_.load()) return;
  PassLock pass(*this);
  if (!pass.held()) return;  // an edit runs: the previous pictures stand
  CVideoItem* first = ActiveItem(0);
  if (first == nullptr || !first->IsInitialised()) {
    if (a != nullptr) std::memset(a, 0, frameBytes);
    return;
  }
  first->waitMode.store(waitMode_.load());
  CVideoItem* second = ActiveItem(1);
  if (second == nullptr) {
    if (transitions == 1) {
      first->GetVideoBuffer(a, nullptr);
      if (b != nullptr) std::memset(b, 0, frameBytes);
    } else {
      first->GetVideoBuffer(a, b);
    }
    return;
  }
  second->waitMode.store(waitMode_.load());
  first->GetVideoBuffer(a, nullptr);
  second->GetVideoBuffer(b, nullptr);
}

void CVideolist::SetPictureFormat(int32_t format) {
  if (pictureFormat_.exchange(format) != format) UnInit();
}

void CVideolist::GetPlainPicture(unsigned char* target) {
  if (target == nullptr || activating_.load()) return;
  PassLock pass(*this);
  if (!pass.held()) return;
  CVideoItem* first = ActiveItem(0);
  if (first == nullptr || !first->IsInitialised()) {
    share::FillBlack(pictureFormat_.load(), target, width_, height_);
    return;
  }
  first->waitMode.store(waitMode_.load());
  first->GetPlainPicture(target);
}

bool CVideolist::ShowsPlainPictures(int W, int H) {
  std::shared_lock<std::shared_mutex> guard(lock_);
  if (items_.empty()) return false;
  return std::all_of(items_.begin(), items_.end(), [&](const auto& item) { return item->ShowsPlainPicture(W, H); });
}

void CVideolist::GetAudioBuffer(unsigned char* out, unsigned char* scratch, int bytes) {
  if (out == nullptr || bytes <= 0) return;
  std::memset(out, 0, static_cast<size_t>(bytes));
  PassLock pass(*this);
  if (!pass.held()) return;
  CVideoItem* first = ActiveItem(0);
  if (first == nullptr || !first->HasDecoder()) return;
  first->GetAudioBuffer(out, bytes);
  CVideoItem* second = ActiveItem(1);
  if (second != nullptr && scratch != nullptr) {
    second->GetAudioBuffer(scratch, bytes);  // silence without a decoder
    AudioConbine(out, scratch, bytes, channels_, bits_);
  }
}

void CVideolist::UnInit() {
  std::shared_lock<std::shared_mutex> guard(lock_);
  for (const auto& item : items_) item->VideoItemUnInit();
}
