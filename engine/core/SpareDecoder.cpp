#include "SpareDecoder.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <mutex>

#include "HelperProcess.h"
#include "ShareLayout.h"

namespace engine {
namespace {

struct Spare {
  pid_t pid = -1;
  int logFd = -1;
  int channel = -1;  // our end of the spare's standard input
};

std::mutex& SpareLock() {
  static auto* lock = new std::mutex;  // never destroyed: helpers may start during exit
  return *lock;
}

Spare& TheSpare() {
  static Spare spare;
  return spare;
}

// Whether the link to start spares under is there (looked up once).
bool SparesPossible() {
  static const bool possible = [] {
    const std::string folder = ExecutableFolder();
    return !folder.empty() && ::access((folder + share::kSpareDecoderName).c_str(), X_OK) == 0;
  }();
  return possible;
}

void Discard(Spare& spare) {
  if (spare.channel >= 0) ::close(spare.channel);
  if (spare.pid > 0 && !ReapIfEnded(spare.pid)) {
    ::kill(spare.pid, SIGKILL);
    WaitOrKill(spare.pid, 0);
  }
  spare = Spare{};
}

void MakeSpare(Spare& spare, int logFd) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t pid = StartHelperWithInput(share::kSpareDecoderName, {share::kSpareArgument}, logFd, ends[1]);
  ::close(ends[1]);
  if (pid <= 0) {
    ::close(ends[0]);
    return;
  }
  spare = Spare{pid, logFd, ends[0]};
}

// Hands `blockName` to the spare. Its id, or -1 when it cannot take it.
pid_t HandOver(Spare& spare, const std::string& blockName, int logFd) {
  if (spare.pid <= 0) return -1;
  if (ReapIfEnded(spare.pid)) spare.pid = -1;  // died meanwhile: collected
  if (spare.pid <= 0 || spare.logFd != logFd) {
    Discard(spare);
    return -1;
  }
  const std::string line = blockName + "\n";
  if (::send(spare.channel, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
    Discard(spare);
    return -1;
  }
  const pid_t pid = spare.pid;
  ::close(spare.channel);
  spare = Spare{};
  return pid;
}

}  // namespace

pid_t StartDecoderHelper(const std::string& blockName, int logFd) {
  if (!SparesPossible()) return StartHelper("ffdec", {blockName}, logFd);
  std::lock_guard<std::mutex> hold(SpareLock());
  Spare& spare = TheSpare();
  pid_t pid = HandOver(spare, blockName, logFd);
  if (pid <= 0) pid = StartHelper("ffdec", {blockName}, logFd);
  if (pid > 0) MakeSpare(spare, logFd);
  return pid;
}

void PrepareSpareDecoder(int logFd) {
  if (!SparesPossible()) return;
  std::lock_guard<std::mutex> hold(SpareLock());
  Spare& spare = TheSpare();
  if (spare.pid > 0 && ReapIfEnded(spare.pid)) {
    spare.pid = -1;  // died meanwhile: collected
    Discard(spare);
  }
  if (spare.pid > 0 && spare.logFd != logFd) Discard(spare);
  if (spare.pid <= 0) MakeSpare(spare, logFd);
}

void EndSpareDecoder() {
  std::lock_guard<std::mutex> hold(SpareLock());
  Discard(TheSpare());
}

}  // namespace engine
