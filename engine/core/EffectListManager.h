// The user effect chain of one timeline item: effect instances of the
// effects library, applied in chain order to every frame of the item.
//
// Edited on the main thread under the chain's lock; applied on the player's
// video thread or the export thread, which only tries the lock and skips the
// chain for a frame when an edit holds it.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

struct EffectArgs;

class CEffectListManager {
 public:
  CEffectListManager() = default;
  ~CEffectListManager();
  CEffectListManager(const CEffectListManager&) = delete;
  CEffectListManager& operator=(const CEffectListManager&) = delete;

  // A new instance of `effectId` at the end of the chain: its identifier, or
  // -1 (chain full, unknown effect).
  int AddEffect(int effectId, int64_t start, int64_t end);
  int DelEffect(int instanceId);
  int SwapEffect(int firstId, int secondId);
  int SetEffectArgs(int instanceId, EffectArgs* args);
  int GetEffectArgs(int instanceId, EffectArgs* args);
  int GetEffectParentID(int index);
  int GetEffectInstanceID(int index);
  int GetEffectCount();
  // Applies the chain to a frame; skipped for this frame while an edit runs.
  void EffectListProc(unsigned char* frame, int width, int height, int64_t time);

 private:
  struct Entry {
    void* instance;
    int32_t effectId;
    int32_t instanceId;
    int64_t start;
    int64_t end;
  };
  int IndexOf(int instanceId) const;

  std::vector<Entry> entries_;
  std::mutex lock_;
};
