#include "SpareProcess.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

#include "HelperProcess.h"
#include "ShareLayout.h"
#include "SpareFork.h"

namespace engine {
namespace {

// A spare that has answered before answers at once, and one just started as
// soon as its libraries are loaded, which takes far less than a second: these
// only bound one that is stopped. One that died answers nothing at once.
constexpr int kAnswerMs = 5000;
constexpr int kFirstAnswerMs = 20000;

// The child id the spare answered on `channel` within `timeoutMs`, or -1.
pid_t Answer(int channel, int timeoutMs) {
  pollfd wait{channel, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&wait, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  int32_t id = -1;
  if (ready != 1 || ::recv(channel, &id, sizeof id, MSG_WAITALL) != static_cast<ssize_t>(sizeof id)) return -1;
  return id;
}

// Whether `pid` is a child of this process, running or ended (and then left
// for its owner to collect).
bool OurChild(pid_t pid) {
  siginfo_t info{};
  return pid > 0 && ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

}  // namespace

pid_t SpareProcess::Start(const std::vector<std::string>& args, const std::string& words, int logFd) {
  // With no spare waiting, one started now forks the helper once its
  // libraries are loaded: when a plain start would be ready too, and they
  // are loaded once for both.
  const pid_t pid = Fork(words, logFd, -1);
  return pid > 0 ? pid : StartHelper(helper_, args, logFd);
}

pid_t SpareProcess::Fork(const std::string& words, int logFd, int passFd) {
  if (!Possible()) return -1;
  std::lock_guard<std::mutex> hold(lock_);
  PrepareLocked(logFd);
  const pid_t pid = ForkLocked(words, passFd);
  if (pid <= 0) PrepareLocked(logFd);  // a new spare for the next start
  return pid;
}

void SpareProcess::Prepare(int logFd) {
  if (!Possible()) return;
  std::lock_guard<std::mutex> hold(lock_);
  PrepareLocked(logFd);
}

void SpareProcess::End() {
  std::lock_guard<std::mutex> hold(lock_);
  EndLocked();
}

bool SpareProcess::Possible() {
  std::lock_guard<std::mutex> hold(lock_);
  if (possible_ < 0) {
    const std::string folder = ExecutableFolder();
    possible_ = !folder.empty() && ::access((folder + link_).c_str(), X_OK) == 0 ? 1 : 0;
  }
  return possible_ == 1;
}

void SpareProcess::EndLocked() {
  KillLocked();
  ForgetLocked();
}

void SpareProcess::KillLocked() {
  if (pid_ > 0 && !ReapIfEnded(pid_)) {
    ::kill(pid_, SIGKILL);
    WaitOrKill(pid_, 0);
  }
}

void SpareProcess::ForgetLocked() {
  if (channel_ >= 0) ::close(channel_);
  pid_ = -1;
  logFd_ = -1;
  channel_ = -1;
  answered_ = false;
}

void SpareProcess::PrepareLocked(int logFd) {
  if (pid_ > 0 && ReapIfEnded(pid_)) ForgetLocked();  // died meanwhile: collected
  if (pid_ > 0 && logFd_ != logFd) EndLocked();
  if (pid_ > 0) return;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t pid = StartHelperWithInput(link_, {share::kSpareArgument}, logFd, ends[1]);
  ::close(ends[1]);
  if (pid <= 0) {
    ::close(ends[0]);
    return;
  }
  pid_ = pid;
  logFd_ = logFd;
  channel_ = ends[0];
}

pid_t SpareProcess::ForkLocked(const std::string& words, int passFd) {
  if (pid_ <= 0) return -1;  // PrepareLocked could not start one
  // The socket's buffer takes far more than a command line: one send.
  const bool sent = share::SendStart(channel_, words, passFd);
  const pid_t child = sent ? Answer(channel_, answered_ ? kAnswerMs : kFirstAnswerMs) : -1;
  if (child == pid_) {
    ForgetLocked();  // it could not fork, and became the helper itself
    return child;
  }
  if (!OurChild(child)) {
    EndAfterNoAnswerLocked();
    return -1;
  }
  answered_ = true;
  return child;
}

void SpareProcess::EndAfterNoAnswerLocked() {
  KillLocked();
  // A spare that answered after the wait forked a helper for words that a
  // plain start now gets: that copy goes. (One that died before it answered
  // never let its copy work.)
  int32_t late = -1;
  if (channel_ >= 0 && ::recv(channel_, &late, sizeof late, MSG_DONTWAIT) == static_cast<ssize_t>(sizeof late) &&
      late != pid_ && OurChild(late)) {
    ::kill(late, SIGKILL);
    WaitOrKill(late, 0);
  }
  ForgetLocked();
}

}  // namespace engine
