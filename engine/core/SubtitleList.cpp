/*
 * Keeps the captions sorted by start time and owns the library instance behind each. Edits look an
 * entry up by identifier under the lock, while drawing walks the whole list under the same lock,
 * so an instance is not destroyed in the middle of a picture. Init hands the frame size and each
 * caption's length to the instances and works out the list's duration. The mutex is not recursive:
 * a caller holding subtitleLock must not call a method that locks.
 */
#include "SubtitleList.h"

#include <algorithm>

#include "EngineIds.h"
#include "PreviewFormat.h"
#include "SortByStart.h"
#include "captionbank/CaptionBank.h"

namespace {

bool NeverHandedOut(int id) { return id < 1 || id > engine::LastItemId(); }

auto StartOf = [](const CSubtitleList::Entry& e) { return e.start; };

}  // namespace

CSubtitleList::~CSubtitleList() {
  std::lock_guard<std::mutex> guard(lock_);
  for (Entry& e : entries_) SubtitleEffectDestroy(e.instance);
  entries_.clear();
}

// Needs the lock held by the caller. The search is linear because the entries are ordered by
// start, not by identifier.
int CSubtitleList::IndexOf(int id) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].id == id) return static_cast<int>(i);
  return -1;
}

int CSubtitleList::AddItem(int templateId, int64_t start, int64_t end) {
  void* instance = getSubtitleEffectById(templateId, 0, 0, end - start);
  // A caption is edited on the preview's frame: its size and place there
  // follow every other frame it is drawn on.
  SetSubtitleEffectDesignSize(instance, engine::kPreviewWidth, engine::kPreviewHeight);
  // Taken only now, so making the instance does not hold up drawing; a full list therefore has to
  // destroy the instance again.
  std::lock_guard<std::mutex> guard(lock_);
  if (static_cast<int>(entries_.size()) >= engine::kMaxListEntries) {
    SubtitleEffectDestroy(instance);
    return -1;
  }
  int id = engine::NextItemId();
  entries_.push_back({id, templateId, start, end, instance});
  engine::SortByStart(entries_, StartOf, entries_.size() - 1);
  return id;
}

int CSubtitleList::DeleteItem(int id) {
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(id);
  if (index < 0) return -1;
  SubtitleEffectDestroy(entries_[index].instance);
  entries_.erase(entries_.begin() + index);
  return 0;
}

void* CSubtitleList::InstanceOf(int id) {
  if (NeverHandedOut(id)) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(id);
  return index < 0 ? nullptr : entries_[index].instance;
}

bool CSubtitleList::Contains(int id) {
  if (NeverHandedOut(id)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return IndexOf(id) >= 0;
}

// An identifier never handed out gives 0 and one no longer in the list gives -1. The entry may
// move to another index when sorted.
int CSubtitleList::SetItemTime(int id, int64_t start, int64_t end) {
  if (NeverHandedOut(id)) return 0;
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(id);
  if (index < 0) return -1;
  entries_[index].start = start;
  entries_[index].end = end;
  engine::SortByStart(entries_, StartOf, static_cast<size_t>(index));
  return 0;
}

int CSubtitleList::setItemText(int id, const char* text) {
  if (NeverHandedOut(id)) return -1;
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(id);
  return index < 0 ? -1 : setSubtitleEffectText(entries_[index].instance, text);
}

int CSubtitleList::setItemTextAlignment(int id, int alignment) {
  if (NeverHandedOut(id)) return -1;
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(id);
  return index < 0 ? -1 : setSubtitleEffectTextAlignment(entries_[index].instance, alignment);
}

void CSubtitleList::SubtitleProc(unsigned char* frame, int64_t t) {
  if (frame == nullptr) return;
  std::lock_guard<std::mutex> guard(lock_);
  // Both ends count, and the instance gets the time since its caption began: with start 2000000
  // and end 5000000, t = 2500000 passes 500000. Where captions overlap, the later entry is drawn
  // over the earlier.
  for (Entry& e : entries_)
    if (e.start <= t && t <= e.end && e.instance != nullptr) SubtitleEffectProcess(e.instance, frame, t - e.start);
}

bool CSubtitleList::Covers(int64_t t) {
  std::lock_guard<std::mutex> guard(lock_);
  for (const Entry& e : entries_)
    if (e.start <= t && t <= e.end && e.instance != nullptr) return true;
  return false;
}

int64_t CSubtitleList::NextStartAfter(int64_t t) {
  std::lock_guard<std::mutex> guard(lock_);
  int64_t next = INT64_MAX;
  for (const Entry& e : entries_)
    if (e.start > t && e.instance != nullptr) next = std::min(next, e.start);
  return next;
}

void CSubtitleList::Init(int width, int height) {
  std::lock_guard<std::mutex> guard(lock_);
  width_ = width;
  height_ = height;
  // Counted afresh here only, so a caption added, moved or deleted shows in duration() after the
  // next Init.
  duration_ = 0;
  for (Entry& e : entries_) {
    duration_ = std::max(duration_, e.end);
    SetSubtitleEffectArgs(e.instance, width, height, e.end - e.start);
  }
}

int CSubtitleList::count() {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(entries_.size());
}

int CSubtitleList::IdAt(int index) {
  std::lock_guard<std::mutex> guard(lock_);
  if (index < 0 || index >= static_cast<int>(entries_.size())) return -1;
  return entries_[index].id;
}
