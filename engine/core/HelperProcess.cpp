#include "HelperProcess.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "XDebug.h"

extern char** environ;

namespace engine {

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr || slash == path) return {};
  slash[1] = '\0';
  return path;
}

namespace {

// Helpers are started from one thread that lives as long as the process.
// Each helper asks to be killed when its parent ends, and the kernel's
// parent-death signal follows the thread that started it: a helper started
// from a tick or an export thread would die with that thread.
class Spawner {
 public:
  // Runs `spawn` on the spawning thread and returns its result.
  static pid_t Run(const std::function<pid_t()>& spawn) {
    static auto* spawner = new Spawner;  // never destroyed: its thread outlives static objects
    return spawner->RunJob(spawn);
  }

 private:
  struct Job {
    const std::function<pid_t()>* spawn;
    pid_t pid = -1;
    bool done = false;
  };

  Spawner() { std::thread(&Spawner::Loop, this).detach(); }

  pid_t RunJob(const std::function<pid_t()>& spawn) {
    Job job{&spawn};
    std::unique_lock<std::mutex> lock(lock_);
    jobs_.push_back(&job);
    wake_.notify_all();
    wake_.wait(lock, [&] { return job.done; });
    return job.pid;
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
      wake_.wait(lock, [this] { return !jobs_.empty(); });
      Job* job = jobs_.front();
      jobs_.pop_front();
      lock.unlock();
      const pid_t pid = (*job->spawn)();
      lock.lock();
      job->pid = pid;
      job->done = true;
      wake_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job*> jobs_;
};

pid_t Spawn(const std::string& folder, const std::string& exe, const std::vector<std::string>& args, int logFd,
            int inputFd, int outputFd) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The log is close-on-exec like every other descriptor of ours; this keeps
  // it open in the child alone.
  if (logFd > 0) posix_spawn_file_actions_adddup2(&actions, logFd, logFd);
  if (inputFd >= 0) posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
  if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, 1);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with default signal handling whatever the caller set.
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attr, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  int err = ::posix_spawn(&pid, exe.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    WriteLog1(3, "Faild(%d{%s}) to exec:%s!\n", err, std::strerror(err), exe.c_str());
    return -1;
  }
  return pid;
}

}  // namespace

pid_t StartHelper(const char* name, const std::vector<std::string>& args, int logFd) {
  return StartHelperWithInput(name, args, logFd, -1);
}

pid_t StartHelperWithInput(const char* name, const std::vector<std::string>& args, int logFd, int inputFd) {
  return StartHelperWithStdio(name, args, logFd, inputFd, -1);
}

pid_t StartHelperWithStdio(const char* name, const std::vector<std::string>& args, int logFd, int inputFd,
                           int outputFd) {
  std::string folder = ExecutableFolder();
  if (folder.empty()) {
    WriteLog1(3, "Faild to locate the folder of the running executable for %s\n", name);
    return -1;
  }
  const std::string exe = folder + name;
  return Spawner::Run([&] { return Spawn(folder, exe, args, logFd, inputFd, outputFd); });
}

bool ReapIfEnded(pid_t pid, int* status) {
  if (pid <= 0) return true;
  int st = 0;
  pid_t r = ::waitpid(pid, &st, WNOHANG);
  if (r == pid) {
    if (status) *status = st;
    return true;
  }
  if (r < 0 && errno == ECHILD) {
    if (status) *status = -1;
    return true;  // not ours any more (already collected)
  }
  return false;
}

int WaitOrKill(pid_t pid, int timeoutMs, bool* killed) {
  if (killed) *killed = false;
  if (pid <= 0) return -1;
  int status = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReapIfEnded(pid, &status)) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (ReapIfEnded(pid, &status)) return status;
  ::kill(pid, SIGKILL);
  if (killed) *killed = true;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace engine
