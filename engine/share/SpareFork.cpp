#include "SpareFork.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>

#include "ParentWatch.h"

namespace share {
namespace {

// A fork copies only the calling thread: a lock another thread held would
// stay held for ever in the copy.
bool OneThread() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return false;
  int count = 0;
  while (const dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(tasks);
  return count == 1;
}

// The spare's socket must not stay open in a working helper: the engine
// learns of a dead spare by the end of its socket.
void LetStandardInputGo() {
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing < 0) {
    ::close(0);
    return;
  }
  ::dup2(nothing, 0);
  ::close(nothing);
}

// Whether the spare said go on `from` (closing it): it does once the engine
// has the copy's id. A spare that died before that leaves a copy the engine
// does not know of, and that copy must not work.
bool ToldToGo(int from) {
  char go = 0;
  ssize_t n;
  while ((n = ::read(from, &go, 1)) < 0 && errno == EINTR) {
  }
  ::close(from);
  return n == 1;
}

void Answer(pid_t pid) {
  const int32_t id = pid;
  (void)::send(0, &id, sizeof id, MSG_NOSIGNAL);
}

}  // namespace

bool ServeStartsAsSpare(const std::function<bool()>& readWords) {
  if (!DieWithEngine(0)) return false;
  const pid_t engine = ::getppid();
  for (;;) {
    if (!readWords()) return false;
    if (!OneThread()) {
      Answer(::getpid());
      LetStandardInputGo();
      return true;
    }
    int go[2];
    if (::pipe2(go, O_CLOEXEC) != 0) {
      Answer(-1);
      continue;
    }
    // The working helper is the engine's child, like any helper it starts:
    // the engine collects it and learns how it ended. SIGCHLD goes to the
    // engine too. The raw call skips the fork handlers, which a process of
    // one thread that holds no lock does not need.
    const long child = ::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
    if (child == 0) {
      ::close(go[1]);
      LetStandardInputGo();
      if (!ToldToGo(go[0])) ::_exit(2);
      // The kill on the engine's end does not pass to a fork.
      if (!DieWithEngine(engine)) ::_exit(2);
      return true;
    }
    ::close(go[0]);
    Answer(child > 0 ? static_cast<pid_t>(child) : -1);
    if (child > 0) (void)::write(go[1], "g", 1);
    ::close(go[1]);
  }
}

bool SendStart(int channel, const std::string& words, int passFd) {
  iovec part{const_cast<char*>(words.data()), words.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  if (passFd >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &passFd, sizeof passFd);
  }
  ssize_t n;
  while ((n = ::sendmsg(channel, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(words.size());
}

ssize_t ReadStart(void* buffer, size_t size, int& passed) {
  iovec part{buffer, size};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t n;
  while ((n = ::recvmsg(0, &message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (n <= 0) return n;
  // Every descriptor that came is ours to keep or close, however many there
  // were (those past the buffer the kernel closed).
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS || c->cmsg_len < CMSG_LEN(0)) continue;
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof fd, sizeof fd);
      if (passed < 0)
        passed = fd;
      else
        ::close(fd);
    }
  }
  return n;
}

}  // namespace share
