// Whether a helper process that delivers nothing is still getting on with its
// work, judged by the process itself and not by the clock alone: on a busy
// machine a decoder may go a long time between deliveries while it runs (or
// waits to run) as it should.
//
// Used by one reader at a time (under its owner's lock).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// What the system says of a process: its state letter ('R' running or
// waiting to run, 'D' waiting for a disk, 'S' asleep, 'T' stopped, 'Z' ended,
// ...) and the processor time all its threads have used, in clock ticks.
struct ProcessSample {
  bool found = false;
  char state = '?';
  uint64_t cpuTicks = 0;
};
ProcessSample SampleProcess(pid_t pid);

class ChildProgress {
 public:
  using Clock = std::chrono::steady_clock;
  struct Limits {
    // Neither delivering nor working (stopped by a signal, asleep): a child
    // in that state this long is stuck.
    std::chrono::milliseconds quiet;
    // Working (running, waiting to run or for a disk, or using processor
    // time) but delivering nothing: this long is a hang, not a busy machine.
    std::chrono::milliseconds working;
  };

  // The clocks start now.
  void Delivered(Clock::time_point now = Clock::now());

  // Called while waiting for `pid` to deliver: false while it may still (it
  // delivered or worked recently enough); true once it is stuck, with how in
  // `how` ("stopped", "asleep", "working without delivering").
  bool Stuck(pid_t pid, const Limits& limits, std::string* how = nullptr, Clock::time_point now = Clock::now());

 private:
  Clock::time_point lastDelivery_{};
  Clock::time_point lastWork_{};
  Clock::time_point nextSample_{};
  uint64_t lastTicks_ = 0;
  char lastState_ = '?';
};

}  // namespace engine
