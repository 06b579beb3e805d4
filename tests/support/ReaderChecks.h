// Checks on how a reader treats what stands in a file's place: how much it
// read, and whether it waited on a FIFO.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

// Bytes this process has read through read() and its kin so far (its
// "rchar"), for checking how much of a file a reader took; -1 when unknown.
long long BytesReadSoFar();

// A FIFO made at `path` for a reader that must not wait on it. A reader
// still waiting on it (in open or read) after `graceMs`, or when the object
// goes, is let go with an end of file, so a test never hangs; Fired() says
// whether that was needed.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(const std::string& path, int graceMs = 20000);
  ~FifoWatchdog();
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;
  bool Made() const { return made_; }
  bool Fired() const { return fired_; }

 private:
  std::string path_;
  bool made_ = false;
  std::atomic<bool> fired_{false};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace testsupport
