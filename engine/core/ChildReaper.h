// Collects ended helper processes in the background, so that a decoder can be
// let go from any thread (the audio callback included) without waiting for
// its child and without leaving a zombie.
#pragma once

#include <sys/types.h>

namespace engine {

// Takes over `pid`: it is collected once it ends, and killed when it has not
// ended within `graceMs`.
void ReapLater(pid_t pid, int graceMs = 2000);

// Kills every child handed over that has not ended yet and collects them all
// before it returns.
void KillHandedOver();

// Waits up to `timeoutMs` until every child handed over has been collected.
// Returns true when none is left.
bool WaitForReaper(int timeoutMs);

}  // namespace engine
