/*
 * Each entry pairs a time range with a library instance, and one mutex covers the entries and the
 * frame size. TranProcess makes, runs and releases instances as time moves, while edits find their
 * entry by identifier. Init must come before the first TranProcess, because the size starts at 0
 * by 0 and is handed to each new instance.
 */
#include "Transitionlist.h"

#include <algorithm>

#include "EngineIds.h"
#include "blendbank/BlendBank.h"

CTransitionlist::~CTransitionlist() { DestoryEffectInstance(); }

// Takes no lock: callers already hold lock_, which is not recursive.
int CTransitionlist::IndexOf(int id) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].id == id) return static_cast<int>(i);
  return -1;
}

int CTransitionlist::Add(int type, int64_t start, int64_t end) {
  std::lock_guard<std::mutex> guard(lock_);
  if (static_cast<int>(entries_.size()) >= engine::kMaxListEntries) return -1;
  int id = engine::NextItemId();
  entries_.push_back({id, type, start, end, nullptr});
  return id;
}

int CTransitionlist::del(int id) {
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(id);
  if (index < 0) return -1;
  // The entry holds a raw pointer, so the instance is released before erase drops it.
  TransitionDestory(entries_[index].instance);
  entries_.erase(entries_.begin() + index);
  return 0;
}

int CTransitionlist::SetStartEndTime(int id, int64_t start, int64_t end) {
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(id);
  if (index < 0) return -1;
  // A running instance keeps the length it was made with.
  entries_[index].start = start;
  entries_[index].end = end;
  return 0;
}

void CTransitionlist::TranProcess(unsigned char* frameA, unsigned char* frameB, int64_t t) {
  std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
  if (!guard.owns_lock()) return;
  for (Entry& e : entries_) {
    // The end is outside: at its last instant the outgoing clip has ended
    // and the incoming picture stands alone, untouched.
    if (e.start <= t && t < e.end) {
      // With start 1000, end 1500 and t 1200, the instance is made for a length of 500 and run at
      // 200.
      if (e.instance == nullptr) e.instance = GetTransitionByID(e.type, width_, height_, e.end - e.start);
      TransitionProc(e.instance, frameA, frameB, t - e.start);
    } else if (e.instance != nullptr) {
      // Also reached after a seek or a changed range; coming back makes a new instance with the
      // current length.
      TransitionDestory(e.instance);
      e.instance = nullptr;
    }
  }
}

bool CTransitionlist::ActiveAt(int64_t t) {
  std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
  if (!guard.owns_lock()) return true;
  return std::any_of(entries_.begin(), entries_.end(), [t](const Entry& e) { return e.start <= t && t < e.end; });
}

void CTransitionlist::Init(int width, int height) {
  std::lock_guard<std::mutex> guard(lock_);
  if (width != width_ || height != height_) {
    for (Entry& e : entries_) {
      TransitionDestory(e.instance);
      e.instance = nullptr;
    }
  }
  width_ = width;
  height_ = height;
}

void CTransitionlist::DestoryEffectInstance() {
  // The entries stay, so a later TranProcess inside a range makes its instance again.
  std::lock_guard<std::mutex> guard(lock_);
  for (Entry& e : entries_) {
    TransitionDestory(e.instance);
    e.instance = nullptr;
  }
}

int CTransitionlist::count() {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(entries_.size());
}
