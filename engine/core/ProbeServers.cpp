#include "ProbeServers.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "ChildReaper.h"
#include "DecoderInfoCheck.h"
#include "HelperProcess.h"
#include "ProbeExchange.h"
#include "SpareDecoder.h"
#include "SpareEncoder.h"
#include "XDebug.h"

namespace engine {
namespace {

// A server let go ends when it reads the end of its requests; one that has
// not ended after this is killed.
constexpr int kServerExitGraceMs = 2000;

struct Server {
  pid_t pid = -1;
  int channel = -1;  // our end of the server's standard input and output
};

int ServerLimit() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int usable = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::clamp(usable, 1, kMaxProbeServers);
}

Server StartServer() {
  CreateLogFile();  // the child inherits the log, so it must exist first
  const int logFd = GetLogFileHandle();
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    WriteLog1(3, "Faild to make a probe server's channel: %s\n", std::strerror(errno));
    return {};
  }
  const pid_t pid = StartProbeServerHelper(logFd, ends[1]);
  ::close(ends[1]);
  if (pid <= 0) {
    ::close(ends[0]);
    return {};
  }
  return Server{pid, ends[0]};
}

// Closing its channel ends a healthy server; a broken one is killed.
void LetGo(Server& server, bool broken) {
  if (server.channel >= 0) ::close(server.channel);
  if (server.pid > 0) {
    if (broken) ::kill(server.pid, SIGKILL);
    ReapLater(server.pid, kServerExitGraceMs);
  }
  server = Server{};
}

class Pool {
 public:
  void Begin() {
    std::lock_guard<std::mutex> hold(lock_);
    if (depth_++ == 0) limit_ = ServerLimit();
  }

  void End() {
    std::vector<Server> idle;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (depth_ == 0) return;
      if (--depth_ > 0) return;
      idle.swap(idle_);
      running_ -= static_cast<int>(idle.size());
    }
    changed_.notify_all();  // waiters probe on their own now
    for (Server& server : idle) LetGo(server, false);
  }

  // A server for one probe; false when no batch is open. `server` stays
  // empty when none could be started.
  bool Take(Server& server) {
    {
      std::unique_lock<std::mutex> hold(lock_);
      changed_.wait(hold, [this] { return depth_ == 0 || !idle_.empty() || running_ < limit_; });
      if (depth_ == 0) return false;
      if (!idle_.empty()) {
        server = idle_.back();
        idle_.pop_back();
        return true;
      }
      ++running_;  // counted while it starts, outside the lock
    }
    server = StartServer();
    if (server.pid <= 0) Give(server, true);
    return true;
  }

  // Returns a server after its probe; a broken one (or one of a batch that
  // ended meanwhile) goes.
  void Give(Server& server, bool broken) {
    bool keep = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      keep = !broken && depth_ > 0 && server.pid > 0;
      if (keep)
        idle_.push_back(server);
      else
        --running_;
    }
    changed_.notify_one();
    if (keep)
      server = Server{};
    else
      LetGo(server, broken);
  }

  int Running() {
    std::lock_guard<std::mutex> hold(lock_);
    return running_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int depth_ = 0;
  int limit_ = 1;
  int running_ = 0;  // servers started or starting, idle or busy
  std::vector<Server> idle_;
};

std::mutex& HookLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::function<void(pid_t)>& SentHook() {
  static auto* hook = new std::function<void(pid_t)>;
  return *hook;
}

void RequestSent(pid_t pid) {
  std::function<void(pid_t)> hook;
  {
    std::lock_guard<std::mutex> hold(HookLock());
    hook = SentHook();
  }
  if (hook) hook(pid);
}

Pool& ThePool() {
  static auto* pool = new Pool;  // never destroyed: probes may run during exit
  return *pool;
}

}  // namespace

void BeginProbeBatch() {
  ThePool().Begin();
  // The probes of a batch leave no spare decoder behind them, as probes of
  // their own do; the decoders that follow a batch (a project's preview)
  // find one waiting, its libraries loaded while the batch ran, and so does
  // the encoder of an export.
  CreateLogFile();
  PrepareSpareDecoder(GetLogFileHandle());
  PrepareSpareEncoder(GetLogFileHandle());
}

void EndProbeBatch() { ThePool().End(); }

int ProbeServerCount() { return ThePool().Running(); }

void SetRequestSentHook(std::function<void(pid_t pid)> hook) {
  std::lock_guard<std::mutex> hold(HookLock());
  SentHook() = std::move(hook);
}

ServedProbe ProbeThroughServer(const char* path, const char* thumbnail, int64_t thumbnailTime, int timeoutMs,
                               DECODER_INFO* out) {
  share::ProbeRequest request;
  std::memset(&request, 0, sizeof request);
  if (std::strlen(path) >= sizeof request.path || std::strlen(thumbnail) >= sizeof request.thumbnail)
    return ServedProbe::kFailed;
  Server server;
  for (;;) {
    if (!ThePool().Take(server)) return ServedProbe::kNoBatch;
    if (server.pid <= 0) return ServedProbe::kFailed;  // logged by the start
    // One that ended while idle is no fault of this file: the next one.
    if (!ReapIfEnded(server.pid)) break;
    server.pid = -1;  // collected
    ThePool().Give(server, true);
  }

  request.size = sizeof request;
  request.thumbnailTime = thumbnailTime;
  std::snprintf(request.path, sizeof request.path, "%s", path);
  std::snprintf(request.thumbnail, sizeof request.thumbnail, "%s", thumbnail);
  share::ProbeReply reply;
  share::ReadResult read = share::ReadResult::kFailed;
  if (share::WriteFull(server.channel, &request, sizeof request)) {
    RequestSent(server.pid);
    read = share::ReadFull(server.channel, &reply, sizeof reply, timeoutMs);
  }
  const bool answered = read == share::ReadResult::kDone && reply.size == static_cast<int32_t>(sizeof reply);
  if (!answered) {
    if (read == share::ReadResult::kTimedOut)
      WriteLog1(3, "Probe of %s did not end in time\n", path);
    else
      WriteLog1(3, "The probe server ended while probing %s\n", path);
    ThePool().Give(server, true);
    return ServedProbe::kFailed;
  }
  ThePool().Give(server, false);
  if (reply.status != 0) return ServedProbe::kFailed;
  share::SanitizeDecoderInfo(reply.info);
  *out = reply.info;
  return ServedProbe::kDescribed;
}

}  // namespace engine
