// What becomes of the output file "ffenc" created when it does not finish it.
//
// A file the encoder stopped writing half way looks like an export but is
// none: an MP4 or MOV has no index and does not play, other containers stop
// short of the timeline. Such a file is removed. "ffenc" removes it itself
// when it ends without finishing (the engine's stop, a failure, the engine
// gone). When "ffenc" is killed (the kernel kills it with the engine that
// started it, even when it is stopped; the engine kills one that does not
// end), a watcher process it forked for the purpose removes it as soon as
// "ffenc" is gone without having said that the file is whole.
//
// Only the file "ffenc" created goes: whatever else has its name by then (the
// file was replaced, or renamed away) stays.
#pragma once

#include <sys/types.h>

#include <string>

#include "OutputIdentity.h"

class UnfinishedOutput {
 public:
  UnfinishedOutput() = default;
  UnfinishedOutput(const UnfinishedOutput&) = delete;
  UnfinishedOutput& operator=(const UnfinishedOutput&) = delete;
  // Removes the file unless Keep was called.
  ~UnfinishedOutput();

  // Starts the watcher of the output at `path`, before the file is created:
  // the watcher is a copy of this process as it is then, small and of one
  // thread (a copy made later would hold on to the encoders' memory, which
  // would then be copied page by page as the encoders write to it). False
  // with a message when it could not be started: the file is still removed
  // by this process if it ends without finishing, only not if it is killed.
  bool Watch(const std::string& path, std::string& error);
  // The file at the path is `created`, just made: the one to remove.
  void Created(const share::FileIdentity& created);
  // The file is whole: it stays, and the watcher ends.
  void Keep();
  // The file is not whole: it goes now (if it is still the one created),
  // and the watcher ends. True when it was removed.
  bool Remove();
  const std::string& path() const { return path_; }

 private:
  void Release();

  std::string path_;
  std::string aside_;  // where it is moved to be looked at before it goes
  share::FileIdentity created_;
  int watcher_ = -1;  // our end of the socket the watcher reads
  pid_t watcherPid_ = 0;
  bool settled_ = false;
};
