/*
 * Keeps a list of child processes under one mutex and polls it from a background thread that is
 * started on demand and ends once the list is empty. ReapLater adds a child; the thread drops each
 * child it has collected; KillHandedOver empties the list itself, and WaitForReaper sleeps on the
 * condition variable until nothing is left.
 */
#include "ChildReaper.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "HelperProcess.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Pending {
  pid_t pid;
  Clock::time_point deadline;
  bool killed;
};

// The reaper thread is detached and may still run while the process exits,
// so its state is never destroyed.
std::mutex& Lock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::condition_variable& Changed() {
  static auto* changed = new std::condition_variable;
  return *changed;
}
std::vector<Pending>& Children() {
  static auto* children = new std::vector<Pending>;
  return *children;
}
bool running = false;

void Run() {
  std::unique_lock<std::mutex> lock(Lock());
  while (!Children().empty()) {
    std::vector<Pending>& children = Children();
    for (size_t i = 0; i < children.size();) {
      Pending& child = children[i];
      if (ReapIfEnded(child.pid)) {
        children.erase(children.begin() + static_cast<long>(i));
        continue;
      }
      // With a grace of 2000 ms, the first pass at or after that sends SIGKILL, once; the entry
      // stays until a later pass collects it.
      if (!child.killed && Clock::now() >= child.deadline) {
        ::kill(child.pid, SIGKILL);
        child.killed = true;
      }
      ++i;
    }
    Changed().notify_all();
    if (children.empty()) break;
    Changed().wait_for(lock, std::chrono::milliseconds(2));
  }
  // Cleared under the same lock that saw the list empty, so a later ReapLater knows to start a new
  // thread.
  running = false;
  Changed().notify_all();
}

}  // namespace

void ReapLater(pid_t pid, int graceMs) {
  if (pid <= 0) return;
  std::lock_guard<std::mutex> guard(Lock());
  Children().push_back({pid, Clock::now() + std::chrono::milliseconds(graceMs), false});
  if (!running) {
    running = true;
    std::thread(Run).detach();
  }
}

void KillHandedOver() {
  std::lock_guard<std::mutex> guard(Lock());
  for (const Pending& child : Children()) {
    // The lock is held throughout, so the thread cannot collect this pid between the check and the
    // kill.
    if (ReapIfEnded(child.pid)) continue;
    ::kill(child.pid, SIGKILL);
    WaitOrKill(child.pid, 0);
  }
  Children().clear();
  Changed().notify_all();
}

bool WaitForReaper(int timeoutMs) {
  std::unique_lock<std::mutex> lock(Lock());
  return Changed().wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return Children().empty(); });
}

}  // namespace engine
