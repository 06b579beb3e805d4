/*
 * Wraps the futex calls on the shared counters; each change is stored before the wake, so a woken
 * side sees it.
 */
#include "RingWait.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace share {

// The blocks are mapped shared between processes: the futex operations must
// not be the process-private kind.
void WaitWhileEqual(int32_t& word, int32_t seen, std::chrono::microseconds limit) {
  if (limit.count() <= 0) return;
  timespec relative{};
  relative.tv_sec = static_cast<time_t>(limit.count() / 1000000);
  // 1,500,000 µs becomes 1 s and 500,000,000 ns, as tv_nsec must stay below a full second.
  relative.tv_nsec = static_cast<long>(limit.count() % 1000000) * 1000;
  ::syscall(SYS_futex, &word, FUTEX_WAIT, seen, &relative, nullptr, 0);
}

void WakeWaiters(int32_t& word) { ::syscall(SYS_futex, &word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

void RaiseAndWake(int32_t& counter) {
  Atomic(counter).fetch_add(1);
  WakeWaiters(counter);
}

void MarkEnded(VideoShare& ring, int32_t how) {
  // framesQueued itself does not change, so a side that read the flag just before this and then
  // falls asleep may miss the wake and sleep until its limit.
  Atomic(ring.end).store(how);
  WakeWaiters(ring.framesQueued);
}

void MarkEnded(AudioShare& ring, int32_t how) {
  Atomic(ring.end).store(how);
  WakeWaiters(ring.bytesAvailable);
}

}  // namespace share
