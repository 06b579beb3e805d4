// The spare of one helper: a copy of it started ahead of need, which loads
// its libraries while the engine does other work and then forks a working
// helper, a child of the engine, for each start (SpareFork.h). It runs under
// the name of a link beside the helper, so it is never taken for a working
// one. Safe from any thread.
#pragma once

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class SpareProcess {
 public:
  // `helper`: the helper's name; `link`: the link beside it that spares are
  // started under. Make one per helper and never destroy it: helpers may
  // start while the process ends.
  SpareProcess(const char* helper, const char* link) : helper_(helper), link_(link) {}
  SpareProcess(const SpareProcess&) = delete;
  SpareProcess& operator=(const SpareProcess&) = delete;

  // Starts the helper with `args` (after argument 0) like StartHelper: the
  // waiting spare (started with the same log descriptor, and started now
  // when none waits) forks it for `words` instead. A spare that does not
  // answer with the id of a child of ours (one that died, or is stopped) is
  // ended and a plain start takes its place. Leaves a spare waiting. Without
  // the link it is StartHelper. Returns the child's id, or -1.
  pid_t Start(const std::vector<std::string>& args, const std::string& words, int logFd);
  // Has the waiting spare (as for Start) fork the helper for `words`, sending
  // `passFd` along for it; no plain start: -1 when it could not, and the
  // caller starts the helper its own way. Leaves a spare waiting.
  pid_t Fork(const std::string& words, int logFd, int passFd);
  // Leaves a spare started with `logFd` waiting, when none is; one that died
  // meanwhile or was started with another log descriptor is replaced.
  // Nothing without the link.
  void Prepare(int logFd);
  // Ends the waiting spare, if any, and collects it.
  void End();

 private:
  bool Possible();
  void PrepareLocked(int logFd);
  // Has the spare PrepareLocked left fork a helper for `words` (with
  // `passFd` when not -1); -1 when it could not.
  pid_t ForkLocked(const std::string& words, int passFd);
  void EndLocked();
  void EndAfterNoAnswerLocked();  // ends the spare and any copy it forked unannounced
  void KillLocked();              // kills and collects the spare, keeping its channel
  void ForgetLocked();            // lets the spare go without ending it

  const char* helper_;
  const char* link_;
  std::mutex lock_;
  int possible_ = -1;  // whether the link is there: looked up once
  pid_t pid_ = -1;
  int logFd_ = -1;
  int channel_ = -1;       // our end of the spare's standard input
  bool answered_ = false;  // whether the spare has forked a helper yet
};

}  // namespace engine
