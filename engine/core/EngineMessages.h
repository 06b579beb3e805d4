// The message slot of a preview player or an export: the caller's callback
// and window, set on the main thread and read by whichever thread reports.
#pragma once

#include <atomic>

#include "cutengine/CutEngineMessages.h"

namespace engine {

class MessageSlot {
 public:
  void SetCallback(CutEngineMsgCallback callback) { callback_.store(callback); }
  void SetWindow(void* window) { window_.store(window); }
  void* Window() const { return window_.load(); }
  bool HasCallback() const { return callback_.load() != nullptr; }
  // Calls the callback, when one is set, on the calling thread.
  void Send(int code, int argument) const {
    if (CutEngineMsgCallback callback = callback_.load()) callback(code, argument);
  }

 private:
  std::atomic<CutEngineMsgCallback> callback_{nullptr};
  std::atomic<void*> window_{nullptr};
};

}  // namespace engine
