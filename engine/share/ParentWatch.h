// A helper executable's tie to the engine that started it: it dies with the
// engine, even when it is stopped or stuck and cannot notice by itself.
#pragma once

#include <sys/types.h>

namespace share {

// The engine's process id in a block name "share-<pid>-<n>", or 0 when the
// name has another form.
pid_t BlockCreator(const char* blockName);

// Asks the kernel to kill this process when the engine thread that started it
// ends (the engine starts helpers from a thread that lives as long as the
// engine), then checks that `engine` (when above 0) is still its parent: it
// may have ended before the request was made. False when it is not.
bool DieWithEngine(pid_t engine);

}  // namespace share
