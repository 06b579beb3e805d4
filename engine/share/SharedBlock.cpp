#include "SharedBlock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace share {
namespace {

std::string ShmPath(const char* name) { return std::string("/") + name; }

int NextNumber(int32_t& counter) { return std::atomic_ref<int32_t>(counter).fetch_add(1) + 1; }

constexpr char kShmFolder[] = "/dev/shm";

// The process id of a block name "share-<pid>-<n>", or 0.
pid_t OwnerProcess(const char* name) {
  int pid = 0, number = 0, used = 0;
  if (std::sscanf(name, "share-%d-%d%n", &pid, &number, &used) != 2 || name[used] != '\0' || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

// Whether the process still runs. One that was killed stays visible until
// its parent collects it (a zombie) and while it is ending (its threads
// leaving, its memory going), which takes a while with large blocks mapped:
// such a process is gone for its blocks.
bool ProcessRuns(pid_t pid) {
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  std::FILE* file = std::fopen(path, "re");
  if (file == nullptr) return errno != ENOENT;
  char line[1024];
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  // "pid (name) state ppid pgrp session tty tpgid flags ...": the name may
  // hold anything, so the fields are counted from its closing parenthesis.
  const char* rest = read ? std::strrchr(line, ')') : nullptr;
  char state = 0;
  unsigned flags = 0;
  if (rest == nullptr || std::sscanf(rest + 1, " %c %*d %*d %*d %*d %*d %u", &state, &flags) != 2) return true;
  constexpr unsigned kExiting = 0x4;  // PF_EXITING
  return state != 'Z' && state != 'X' && state != 'x' && (flags & kExiting) == 0;
}

// Removes this user's blocks whose owner process passes `remove`.
template <typename Remove>
int RemoveBlocks(Remove remove) {
  DIR* dir = ::opendir(kShmFolder);
  if (dir == nullptr) return 0;
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    const pid_t pid = OwnerProcess(entry->d_name);
    if (pid == 0 || !remove(pid)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    if (::shm_unlink(ShmPath(entry->d_name).c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

void TidyOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    RemoveBlocksOfEndedProcesses();
    // Also when the process ends at once through quick_exit (an application
    // asked to end that could not do so in order).
    std::atexit(RemoveOwnBlocks);
    std::at_quick_exit(RemoveOwnBlocks);
  });
}

// Maps `size` bytes of the shared memory `fd`, the first `populate` of them
// at once (all when `populate` >= `size`). Only the part in use: a populated
// page of a hole would be allocated. MAP_FAILED when it cannot be mapped.
void* MapShared(int fd, size_t size, size_t populate) {
  const bool whole = populate >= size;
  void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | (whole ? MAP_POPULATE : 0), fd, 0);
#ifdef MADV_POPULATE_WRITE
  if (data != MAP_FAILED && !whole && populate > 0) ::madvise(data, populate, MADV_POPULATE_WRITE);  // a hint
#endif
  return data;
}

}  // namespace

int RemoveBlocksOfEndedProcesses() {
  return RemoveBlocks([](pid_t pid) { return pid != ::getpid() && !ProcessRuns(pid); });
}

void RemoveOwnBlocks() {
  const pid_t self = ::getpid();
  RemoveBlocks([self](pid_t pid) { return pid == self; });
}

Block CreateBlock(size_t size, int32_t& counter, size_t reserveBytes) {
  Block block;
  if (size == 0) {
    errno = EINVAL;
    return block;
  }
  TidyOnce();
  char name[sizeof block.name];
  int fd = -1;
  for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
    std::snprintf(name, sizeof name, "share-%d-%d", static_cast<int>(::getpid()), NextNumber(counter));
    fd = ::shm_open(ShmPath(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return block;
  }
  if (fd < 0) return block;

  // Reserve the memory now: a full /dev/shm is an error here, not a SIGBUS on
  // first touch.
  int err = ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
  if (err == 0) err = ::posix_fallocate(fd, 0, static_cast<off_t>(std::min(size, reserveBytes)));
  if (err != 0) {
    ::close(fd);
    ::shm_unlink(ShmPath(name).c_str());
    errno = err;
    return block;
  }
  // The reserved pages exist now: mapped at once, the first frames through
  // the block do not fault them in one by one on the export's own thread.
  void* data = MapShared(fd, size, std::min(size, reserveBytes));
  int mapErr = errno;
  ::close(fd);
  if (data == MAP_FAILED) {
    ::shm_unlink(ShmPath(name).c_str());
    errno = mapErr;
    return block;
  }
  // A new block reads as zeros already.
  block.data = data;
  block.size = size;
  std::memcpy(block.name, name, sizeof name);
  return block;
}

Block OpenBlock(const char* name, size_t expectedSize, size_t populateBytes) {
  Block block;
  if (name == nullptr || expectedSize == 0) return block;
  size_t len = ::strnlen(name, sizeof block.name);
  if (len == 0 || len >= sizeof block.name || std::strchr(name, '/') != nullptr) return block;

  int fd = ::shm_open(ShmPath(name).c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) return block;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) != expectedSize) {
    ::close(fd);
    errno = EPERM;
    return block;
  }
  // The helper fills the block: its pages are mapped at once rather than
  // faulted in one by one while frames are written.
  void* data = MapShared(fd, expectedSize, populateBytes);
  ::close(fd);
  if (data == MAP_FAILED) return block;
  block.data = data;
  block.size = expectedSize;
  std::memcpy(block.name, name, len);
  return block;
}

void UnmapBlock(Block& block) {
  if (block.data != nullptr) ::munmap(block.data, block.size);
  block.data = nullptr;
  block.size = 0;
}

void RemoveBlockName(Block& block) {
  if (block.data != nullptr && block.name[0] != '\0') ::shm_unlink(ShmPath(block.name).c_str());
  block.name[0] = '\0';
}

void ReleaseBlock(Block& block) {
  RemoveBlockName(block);
  UnmapBlock(block);
}

bool BlockNameExists(const char* name) {
  std::string path = "/dev/shm/" + std::string(name);
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace share
