// The message slot of a preview player or an export: the caller's callback
// and window, set on the main thread and read by whichever thread reports.
#pragma once

#include <atomic>
#include <mutex>

#include "cutengine/CutEngineMessages.h"

namespace engine {

class MessageSlot {
 public:
  // A slot that keeps its first message sent while no callback is set, for
  // the callback set next. The export's slot does: a short export may end
  // before its caller had the chance to register after the start.
  explicit MessageSlot(bool keepUndelivered = false) : keepUndelivered_(keepUndelivered) {}

  // Sets the callback; a kept message goes to it at once, on this thread.
  void SetCallback(CutEngineMsgCallback callback) {
    int code = 0, argument = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback_.store(callback);
      if (callback == nullptr || !hasKept_) return;
      hasKept_ = false;
      code = keptCode_;
      argument = keptArgument_;
    }
    callback(code, argument);
  }
  void SetWindow(void* window) { window_.store(window); }
  void* Window() const { return window_.load(); }
  bool HasCallback() const { return callback_.load() != nullptr; }
  // Calls the callback, when one is set, on the calling thread; without one
  // a keeping slot holds the message.
  void Send(int code, int argument) {
    CutEngineMsgCallback callback = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback = callback_.load();
      if (callback == nullptr) {
        if (keepUndelivered_ && !hasKept_) {
          hasKept_ = true;
          keptCode_ = code;
          keptArgument_ = argument;
        }
        return;
      }
    }
    callback(code, argument);
  }

 private:
  const bool keepUndelivered_;
  std::mutex mutex_;
  std::atomic<CutEngineMsgCallback> callback_{nullptr};
  std::atomic<void*> window_{nullptr};
  bool hasKept_ = false;  // under mutex_
  int keptCode_ = 0;
  int keptArgument_ = 0;
};

}  // namespace engine
