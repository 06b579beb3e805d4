/*
 * Reads the engine's pid from a block name and ties this process's life to its parent.
 */
#include "ParentWatch.h"

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace share {

pid_t BlockCreator(const char* blockName) {
  if (blockName == nullptr) return 0;
  int pid = 0, number = 0, used = 0;
  // %n is not counted in the 2; it marks where parsing stopped, so "share-12-3x" is refused.
  if (std::sscanf(blockName, "share-%d-%d%n", &pid, &number, &used) != 2 || blockName[used] != '\0' || pid <= 0)
    return 0;
  return static_cast<pid_t>(pid);
}

bool DieWithEngine(pid_t engine) {
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
  return engine <= 0 || ::getppid() == engine;
}

}  // namespace share
