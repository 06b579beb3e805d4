#include "ChildProgress.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// /proc is read at most this often while a reader waits (it wakes every few
// milliseconds).
constexpr auto kSampleEvery = std::chrono::milliseconds(100);

// The fields of a /proc stat line: "pid (name) state ppid ...", the name
// holding anything up to the last ')'. Field n (counted from 1, n >= 3) is
// at index n - 3; empty when the line cannot be read.
std::vector<std::string> StatFields(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::vector<std::string> fields;
  if (!std::getline(file, line)) return fields;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return fields;
  std::istringstream words(line.substr(close + 1));
  for (std::string word; words >> word;) fields.push_back(word);
  return fields;
}

bool Running(char state) { return state == 'R' || state == 'D'; }

}  // namespace

ProcessSample SampleProcess(pid_t pid) {
  ProcessSample sample;
  if (pid <= 0) return sample;
  const std::string folder = "/proc/" + std::to_string(pid);
  // The process's own line counts the processor time of all its threads.
  const std::vector<std::string> fields = StatFields(folder + "/stat");
  if (fields.size() < 13 || fields[0].empty()) return sample;
  sample.found = true;
  sample.state = fields[0][0];
  sample.cpuTicks = std::strtoull(fields[11].c_str(), nullptr, 10) + std::strtoull(fields[12].c_str(), nullptr, 10);
  // Its state is that of its first thread, which may sleep while the others
  // decode: any thread running (or waiting to) makes it running.
  if (!Running(sample.state) && sample.state != 'T' && sample.state != 't') {
    if (DIR* tasks = ::opendir((folder + "/task").c_str())) {
      while (dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        const std::vector<std::string> thread = StatFields(folder + "/task/" + task->d_name + "/stat");
        if (!thread.empty() && !thread[0].empty() && Running(thread[0][0])) {
          sample.state = thread[0][0];
          break;
        }
      }
      ::closedir(tasks);
    }
  }
  return sample;
}

void ChildProgress::Delivered(Clock::time_point now) {
  lastDelivery_ = now;
  lastWork_ = now;
}

bool ChildProgress::Stuck(pid_t pid, const Limits& limits, std::string* how, Clock::time_point now) {
  if (now >= nextSample_) {
    nextSample_ = now + kSampleEvery;
    const ProcessSample sample = SampleProcess(pid);
    if (sample.found) {
      if (Running(sample.state) || sample.cpuTicks != lastTicks_) lastWork_ = now;
      lastTicks_ = sample.cpuTicks;
      lastState_ = sample.state;
    }
  }
  if (now - lastDelivery_ > limits.working) {
    if (how != nullptr) *how = "working without delivering";
    return true;
  }
  if (now - std::max(lastDelivery_, lastWork_) > limits.quiet) {
    if (how != nullptr) *how = lastState_ == 'T' || lastState_ == 't' ? "stopped" : "asleep";
    return true;
  }
  return false;
}

}  // namespace engine
