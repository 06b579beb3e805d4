#include "ReaderChecks.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

FifoWatchdog::FifoWatchdog(const std::string& path, int graceMs)
    : path_(path), made_(::mkfifo(path.c_str(), 0600) == 0) {
  if (!made_) return;
  thread_ = std::thread([this, graceMs] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (!done_ && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Opening for writing without waiting succeeds only while a reader has
    // the FIFO open (or waits in open); closing it again gives that reader
    // its end of file.
    while (!done_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        fired_ = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

FifoWatchdog::~FifoWatchdog() {
  done_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace testsupport
