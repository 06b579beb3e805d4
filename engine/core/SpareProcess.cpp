#include "SpareProcess.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "HelperProcess.h"
#include "ShareLayout.h"

namespace engine {
namespace {

// A waiting spare answers at once; this only bounds a stopped one.
constexpr int kAnswerMs = 5000;

// Whether the spare's answer byte came on `channel`.
bool Answered(int channel) {
  pollfd wait{channel, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&wait, 1, kAnswerMs)) < 0 && errno == EINTR) {
  }
  char answer = 0;
  return ready == 1 && ::recv(channel, &answer, 1, 0) == 1;
}

}  // namespace

pid_t SpareProcess::Start(const std::vector<std::string>& args, const std::string& words, int logFd,
                          bool answered) {
  if (!Possible()) return StartHelper(helper_, args, logFd);
  std::lock_guard<std::mutex> hold(lock_);
  pid_t pid = words.empty() ? -1 : HandOverLocked(words, logFd, answered);
  if (pid <= 0) pid = StartHelper(helper_, args, logFd);
  if (pid > 0) PrepareLocked(logFd);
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
  if (channel_ >= 0) ::close(channel_);
  if (pid_ > 0 && !ReapIfEnded(pid_)) {
    ::kill(pid_, SIGKILL);
    WaitOrKill(pid_, 0);
  }
  pid_ = -1;
  logFd_ = -1;
  channel_ = -1;
}

void SpareProcess::PrepareLocked(int logFd) {
  if (pid_ > 0 && ReapIfEnded(pid_)) {
    pid_ = -1;  // died meanwhile: collected
    EndLocked();
  }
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

pid_t SpareProcess::HandOverLocked(const std::string& words, int logFd, bool answered) {
  if (pid_ <= 0) return -1;
  if (ReapIfEnded(pid_)) pid_ = -1;  // died meanwhile: collected
  if (pid_ <= 0 || logFd_ != logFd) {
    EndLocked();
    return -1;
  }
  // The socket's buffer takes far more than a command line: one send.
  if (::send(channel_, words.data(), words.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(words.size()) ||
      (answered && !Answered(channel_))) {
    EndLocked();
    return -1;
  }
  const pid_t pid = pid_;
  ::close(channel_);
  pid_ = -1;
  logFd_ = -1;
  channel_ = -1;
  return pid;
}

}  // namespace engine
