// Starting and collecting the engine's helper executables ("ffdec", "ffenc").
//
// Helpers are found beside the running executable (never through PATH or the
// environment), started without a shell in that folder, and inherit only the
// log descriptor among the engine's own descriptors.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

// The folder of the running executable, with a trailing '/', or "" when it
// cannot be found.
std::string ExecutableFolder();

// Starts `name` from the executable's folder with `args` after argument 0
// (its full path). `logFd` (when above 0) stays open in the child. The start
// happens on one thread that lives as long as the process, whatever thread
// calls (a helper dies with the thread that started it). Returns the child's
// id, or -1 after logging the failure.
pid_t StartHelper(const char* name, const std::vector<std::string>& args, int logFd);

// StartHelper with `inputFd` (when 0 or above) as the child's standard input.
pid_t StartHelperWithInput(const char* name, const std::vector<std::string>& args, int logFd, int inputFd);

// StartHelper with `inputFd` as the child's standard input and `outputFd` as
// its standard output (each when 0 or above).
pid_t StartHelperWithStdio(const char* name, const std::vector<std::string>& args, int logFd, int inputFd,
                           int outputFd);

// Collects the child when it has ended. Returns true once it is gone (and
// stores its wait status when asked); false while it still runs.
bool ReapIfEnded(pid_t pid, int* status = nullptr);

// Waits up to `timeoutMs` for the child to end, then kills it (SIGKILL) and
// collects it. Returns the wait status; `killed` tells whether it had to die.
int WaitOrKill(pid_t pid, int timeoutMs, bool* killed = nullptr);

}  // namespace engine
