#include "XDebug.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

#include "TempPath.h"

namespace {

// Level markers, five characters each.
const char LogHeader[4][6] = {"     ", "     ", "  *  ", " *** "};

std::atomic<int> logfile{0};
// Set once the log's descriptor is known (or attached); from then on
// CreateLogFile returns at once.
std::atomic<bool> binit{false};

// Held while the log is created: a caller that comes meanwhile waits for
// the descriptor instead of handing 0 to its helper.
std::mutex& creationLock() {
  static auto* lock = new std::mutex;  // never destroyed: threads may log during exit
  return *lock;
}

constexpr size_t kLineBuffer = 4096;

void writeAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = ::write(fd, data, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // write errors are ignored
    }
    data += n;
    len -= static_cast<size_t>(n);
  }
}

}  // namespace

void CreateLogFile() {
  if (binit.load()) return;
  std::lock_guard<std::mutex> hold(creationLock());
  if (binit.load()) return;

  // The file lies in a shared folder: never follow a link planted there, and
  // create it ourselves after removing whatever had the name.
  const std::string path = FixedTempPath(kLogFilePath);
  ::unlink(path.c_str());
  // The descriptor is handed to helper executables explicitly, so it is
  // close-on-exec for everything else a process may start.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd > 0) {
    logfile.store(fd);
    std::fprintf(stderr, "Log file=\"%s\".\n", path.c_str());
    time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    char banner[256];
    int n = std::snprintf(banner, sizeof banner,
                          "============================================\n"
                          "%d/%d/%d %d:%d:%d\n"
                          "============================================\n\n",
                          local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
    if (n > 0) writeAll(fd, banner, static_cast<size_t>(n));
  } else {
    std::fprintf(stderr, "Faild to create log file:\"%s\".\n", path.c_str());
    logfile.store(fd);
  }
  binit.store(true);
}

void WriteLogV(int level, const char* format, va_list args) {
  CreateLogFile();
  if (format == nullptr) return;
  if (level < 0) level = 0;
  if (level > 3) level = 3;
  char line[kLineBuffer];
  std::memcpy(line, LogHeader[level], 5);
  int n = std::vsnprintf(line + 5, sizeof line - 5, format, args);
  if (n < 0) return;
  size_t len = 5 + std::min(static_cast<size_t>(n), sizeof line - 6);
  int fd = logfile.load();
  if (fd > 0) writeAll(fd, line, len);
}

void WriteLog1(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLogV(level, format, args);
  va_end(args);
}

int GetLogFileHandle() { return logfile.load(); }

void AttachLogFile(int fd) {
  binit.store(true);
  logfile.store(fd > 0 ? fd : 0);
}
