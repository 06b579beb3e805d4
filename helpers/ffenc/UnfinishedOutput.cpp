#include "UnfinishedOutput.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The watcher's name among the processes ("ffenc" is the encoder's alone).
constexpr const char* kWatcherName = "ffenc_unfinished";
// What "ffenc" sends the watcher once the file is settled, kept or removed:
// the watcher then leaves it. The end of the socket without it means "ffenc"
// died.
constexpr char kSettled = 's';
// How long "ffenc" waits for a watcher told that the file is settled to end
// (it ends at once), so that it collects it rather than leaving it to
// whatever adopts it.
constexpr int kWatcherEndMs = 500;

bool Names(const char* path, const share::FileIdentity& created) {
  struct stat st {};
  return ::lstat(path, &st) == 0 && static_cast<uint64_t>(st.st_dev) == created.device &&
         static_cast<uint64_t>(st.st_ino) == created.inode;
}

// Removes the file `created` if `path` still names it. The file is moved
// aside first, without replacing anything, and what was moved is what is
// looked at: a file that takes the name in between is never the one removed.
// Where the file cannot be moved so (a folder that does not offer it, a name
// too long for the addition), the name is looked at and removed. System
// calls only: the watcher, a forked copy, runs it too.
bool RemoveIfCreated(const char* path, const char* aside, const share::FileIdentity& created) {
  if (!created.known()) return false;
  if (::renameat2(AT_FDCWD, path, AT_FDCWD, aside, RENAME_NOREPLACE) == 0) {
    if (Names(aside, created)) return ::unlink(aside) == 0;
    // Someone else's: back under its name, unless the name is taken again.
    ::renameat2(AT_FDCWD, aside, AT_FDCWD, path, RENAME_NOREPLACE);
    return false;
  }
  if (errno == ENOENT) return false;  // nothing by that name, or no such folder any more
  return Names(path, created) && ::unlink(path) == 0;
}

// Reads `size` bytes from descriptor 0: false at its end first.
bool ReadAll(void* into, size_t size) {
  auto* at = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t n = ::read(0, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The watcher, in the forked copy of "ffenc": reads the identity of the file
// once it is created, then waits for "ffenc" to say it is settled or to be
// gone. Async-signal-safe calls only.
[[noreturn]] void RunWatcher(int from, const char* path, const char* aside) {
  ::prctl(PR_SET_NAME, kWatcherName);
  // It outlives "ffenc" only to do this: signals for the whole group (a
  // terminal's interrupt, a session's end) do not end it first.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::sigaction(sig, &ignore, nullptr);
  // Nothing of the encoder's stays open here (the engine's log and channels,
  // a caller's pipes): only the socket from "ffenc", as input.
  const int nothing = ::open("/dev/null", O_RDWR);
  if (from != 0) ::dup2(from, 0);
  if (nothing >= 0) {
    ::dup2(nothing, 1);
    ::dup2(nothing, 2);
  }
  ::syscall(SYS_close_range, 3U, ~0U, 0U);
  share::FileIdentity created;
  if (!ReadAll(&created, sizeof created)) ::_exit(0);  // no file was created
  char said = 0;
  if (!ReadAll(&said, 1) || said != kSettled) RemoveIfCreated(path, aside, created);
  ::_exit(0);
}

}  // namespace

UnfinishedOutput::~UnfinishedOutput() {
  if (!settled_ && created_.known()) Remove();
  Release();
}

bool UnfinishedOutput::Watch(const std::string& path, std::string& error) {
  path_ = path;
  // Beside it, so that moving it there is a rename within its folder.
  aside_ = path + ".unfinished-" + std::to_string(::getpid());
  // A socket rather than a pipe: telling a watcher that is gone (killed by
  // someone) must not kill "ffenc" with SIGPIPE.
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = std::string("cannot watch the output: ") + std::strerror(errno);
    return false;
  }
  const pid_t watcher = ::fork();
  if (watcher == 0) {
    ::close(ends[1]);
    RunWatcher(ends[0], path_.c_str(), aside_.c_str());
  }
  ::close(ends[0]);
  if (watcher < 0) {
    ::close(ends[1]);
    error = std::string("cannot watch the output: ") + std::strerror(errno);
    return false;
  }
  watcher_ = ends[1];
  watcherPid_ = watcher;
  return true;
}

void UnfinishedOutput::Created(const share::FileIdentity& created) {
  created_ = created;
  if (watcher_ < 0) return;
  ssize_t n;
  while ((n = ::send(watcher_, &created_, sizeof created_, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
  }
}

void UnfinishedOutput::Keep() {
  settled_ = true;
  Release();
}

bool UnfinishedOutput::Remove() {
  settled_ = true;
  const bool removed = RemoveIfCreated(path_.c_str(), aside_.c_str(), created_);
  Release();
  return removed;
}

void UnfinishedOutput::Release() {
  if (watcher_ < 0) return;
  if (settled_) {
    ssize_t n;
    while ((n = ::send(watcher_, &kSettled, 1, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
  }
  ::close(watcher_);
  watcher_ = -1;
  for (int waited = 0; settled_ && waited < kWatcherEndMs; ++waited) {
    if (::waitpid(watcherPid_, nullptr, WNOHANG) != 0) break;  // collected, or not ours to collect
    ::usleep(1000);
  }
}
