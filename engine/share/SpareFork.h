// A helper's spare: a copy of the helper started ahead of need, with its
// hundred-odd shared libraries loaded and relocated once. For each start the
// engine sends the start's words on the spare's standard input (a socket);
// the spare forks a working helper for them, as a child of the engine rather
// than of itself, and answers with that child's process id (a 32-bit integer
// in this machine's byte order). The spare then waits for the next start.
// A start may bring one descriptor along (SCM_RIGHTS on its first bytes): the
// working helper's channel to the engine, where it has one.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace share {

// Serves starts on the standard input. `readWords` reads one start's words
// from descriptor 0 (after forgetting the last start's), and returns false
// when the engine closed the socket or sent something else.
//
// Returns true in the working helper, with the words read and its standard
// input let go; false in the spare once the engine no longer needs it. When
// the spare cannot fork safely (it runs more than one thread), it answers
// with its own id and returns true, becoming the working helper itself.
bool ServeStartsAsSpare(const std::function<bool()>& readWords);

// The engine's side: sends a start's `words` on the spare's `channel` in one
// piece, with `passFd` (when not -1) riding on its first byte. False when not
// all of it went.
bool SendStart(int channel, const std::string& words, int passFd);

// The spare's side: reads up to `size` bytes of a start from descriptor 0, like read(2), and
// keeps a descriptor sent along with them in `passed` (close-on-exec; one
// already there is kept, any further one closed).
ssize_t ReadStart(void* buffer, size_t size, int& passed);

}  // namespace share
