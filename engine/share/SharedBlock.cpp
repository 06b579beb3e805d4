#include "SharedBlock.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace share {
namespace {

std::string ShmPath(const char* name) { return std::string("/") + name; }

int NextNumber(int32_t& counter) { return std::atomic_ref<int32_t>(counter).fetch_add(1) + 1; }

}  // namespace

Block CreateBlock(size_t size, int32_t& counter) {
  Block block;
  if (size == 0) {
    errno = EINVAL;
    return block;
  }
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
  int err = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
  if (err != 0) {
    ::close(fd);
    ::shm_unlink(ShmPath(name).c_str());
    errno = err;
    return block;
  }
  void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  int mapErr = errno;
  ::close(fd);
  if (data == MAP_FAILED) {
    ::shm_unlink(ShmPath(name).c_str());
    errno = mapErr;
    return block;
  }
  // A new block reads as zeros already; its pages are touched only when used.
  block.data = data;
  block.size = size;
  std::memcpy(block.name, name, sizeof name);
  return block;
}

Block OpenBlock(const char* name, size_t expectedSize) {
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
  // The helper fills the block: map its pages in one go rather than fault
  // them in one by one while frames are written.
  void* data = ::mmap(nullptr, expectedSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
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

void ReleaseBlock(Block& block) {
  bool had = block.data != nullptr;
  UnmapBlock(block);
  if (had && block.name[0] != '\0') ::shm_unlink(ShmPath(block.name).c_str());
  block.name[0] = '\0';
}

bool BlockNameExists(const char* name) {
  std::string path = "/dev/shm/" + std::string(name);
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace share
