/*
 * Moves whole records over a descriptor, looping because one call may carry only a part. A failure
 * can leave the stream in the middle of a record.
 */
#include "ProbeExchange.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace share {

bool WriteFull(int fd, const void* data, size_t bytes) {
  const auto* at = static_cast<const char*>(data);
  while (bytes > 0) {
    ssize_t n = ::send(fd, at, bytes, MSG_NOSIGNAL);
    // send works on sockets only, so a pipe answers ENOTSOCK and gets a plain write.
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, at, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

ReadResult ReadFull(int fd, void* data, size_t bytes, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // One deadline covers the whole record, so data trickling in or interrupted polls do not extend
  // the wait.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  auto* at = static_cast<char*>(data);
  while (bytes > 0) {
    if (timeoutMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // Less than a full millisecond counts as none, so a timeout of 0 returns here without
      // reading, even if data is waiting.
      if (left <= 0) return ReadResult::kTimedOut;
      pollfd wait{fd, POLLIN, 0};
      const int ready = ::poll(&wait, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return ReadResult::kFailed;
      if (ready == 0) return ReadResult::kTimedOut;
    }
    const ssize_t n = ::read(fd, at, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadResult::kFailed;
    if (n == 0) return ReadResult::kEnded;
    at += n;
    bytes -= static_cast<size_t>(n);
  }
  return ReadResult::kDone;
}

}  // namespace share
