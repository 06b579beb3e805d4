// Waiting on a counter of a shared block without polling it.
//
// The engine and its helpers change the ring counters in place (see
// ShareLayout.h). A side that finds a ring full or empty sleeps on the
// counter's own word (a futex shared between processes) until the other side
// changes it and wakes it, or until a short limit passes, so the caller's
// checks (stop, a helper gone, a stall) still run at that pace.
#pragma once

#include <chrono>
#include <cstdint>

#include "ShareLayout.h"

namespace share {

// Sleeps while `word` still holds `seen`, for at most `limit`. May return
// early for no reason; the caller looks at the counter again either way.
void WaitWhileEqual(int32_t& word, int32_t seen, std::chrono::microseconds limit);

// Wakes every thread of any process sleeping on `word`. Call it after
// changing the counter (or a flag the sleepers look at along with it).
void WakeWaiters(int32_t& word);

// Raises an action counter by one and wakes its sleepers: the word a side
// that waits for any of several things sleeps on (ShareOpt::engineActions).
void RaiseAndWake(int32_t& counter);

// Raises a ring's end flag (no more data, or the engine's stop) to `how`
// (an encoder's: kEndWhole or kEndStopped) and wakes whoever sleeps on the
// ring's counter, where both sides wait.
void MarkEnded(VideoShare& ring, int32_t how = kEndWhole);
void MarkEnded(AudioShare& ring, int32_t how = kEndWhole);

}  // namespace share
