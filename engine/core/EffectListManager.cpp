/*
 * Keeps an ordered list of effect instances and runs them one after another over the same frame
 * buffer. Edits find an entry by the instance identifier given out when it was added, while the
 * two index getters take a 0-based chain position. Each entry owns its library instance, which is
 * destroyed on removal or together with the list.
 */
#include "EffectListManager.h"

#include <utility>

#include "EngineIds.h"
#include "FxBank.h"

CEffectListManager::~CEffectListManager() {
  std::lock_guard<std::mutex> guard(lock_);
  for (Entry& e : entries_) FxBank_Destory(e.instance);
  entries_.clear();
}

// The caller holds lock_, which is not recursive and so is not taken here. The position returned
// is good only until the lock is released, as a removal or swap shifts entries.
int CEffectListManager::IndexOf(int instanceId) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].instanceId == instanceId) return static_cast<int>(i);
  return -1;
}

int CEffectListManager::AddEffect(int effectId, int64_t start, int64_t end) {
  std::lock_guard<std::mutex> guard(lock_);
  if (static_cast<int>(entries_.size()) >= engine::kMaxListEntries) return -1;
  // Created before an identifier is drawn, so a failed creation uses up no number and leaves the
  // chain as it was.
  void* instance = FxBank_NewInstance(effectId);
  if (instance == nullptr) return -1;
  int id = engine::NextItemId();
  entries_.push_back({instance, effectId, id, start, end});
  return id;
}

int CEffectListManager::DelEffect(int instanceId) {
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(instanceId);
  if (index < 0) return -1;
  FxBank_Destory(entries_[index].instance);
  entries_.erase(entries_.begin() + index);
  return 0;
}

int CEffectListManager::SwapEffect(int firstId, int secondId) {
  std::lock_guard<std::mutex> guard(lock_);
  int a = IndexOf(firstId), b = IndexOf(secondId);
  if (a < 0 || b < 0) return -1;
  // Whole entries change places: each identifier stays with its effect, and only the order of
  // application changes.
  std::swap(entries_[a], entries_[b]);
  return 0;
}

int CEffectListManager::SetEffectArgs(int instanceId, EffectArgs* args) {
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(instanceId);
  return index < 0 ? -1 : FxBank_SetEffectArgs(entries_[index].instance, args);
}

int CEffectListManager::GetEffectArgs(int instanceId, EffectArgs* args) {
  std::lock_guard<std::mutex> guard(lock_);
  int index = IndexOf(instanceId);
  return index < 0 ? -1 : FxBank_GetEffectArgs(entries_[index].instance, args);
}

int CEffectListManager::GetEffectParentID(int index) {
  std::lock_guard<std::mutex> guard(lock_);
  if (index < 0 || index >= static_cast<int>(entries_.size())) return -1;
  return entries_[index].effectId;
}

int CEffectListManager::GetEffectInstanceID(int index) {
  std::lock_guard<std::mutex> guard(lock_);
  if (index < 0 || index >= static_cast<int>(entries_.size())) return -1;
  return entries_[index].instanceId;
}

int CEffectListManager::GetEffectCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(entries_.size());
}

void CEffectListManager::EffectListProc(unsigned char* frame, int width, int height, int64_t /*time*/) {
  std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
  if (!guard.owns_lock()) return;
  for (Entry& e : entries_) FxBank_Proc(e.instance, frame, width, height);
}
