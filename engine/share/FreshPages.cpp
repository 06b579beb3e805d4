/*
 * Maps private anonymous memory and gives it a move-only owner. PageBuffer keeps the size asked
 * for, not the mapped one, and rounds it again with WholePages when it unmaps, so both steps must
 * round alike. A failed or zero-sized mapping leaves the buffer empty with size 0.
 */
#include "FreshPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace share {

size_t WholePages(size_t size) {
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 4096 stays 4096 and 4097 becomes 8192.
  return (size + page - 1) / page * page;
}

uint8_t* MapFreshPages(size_t length, bool huge) {
  if (length == 0) return nullptr;
  const size_t reserve = huge ? length + kHugePageBytes : length;  // room to start on a boundary
  void* mapped = ::mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* data = static_cast<uint8_t*>(mapped);
  if (!huge) return data;
  const auto at = reinterpret_cast<uintptr_t>(mapped);
  // The outer remainder keeps an aligned start where it is. A start 0.5 MB past a boundary moves
  // on by 1.5 MB; that head and the 0.5 MB left over behind the data are then unmapped.
  data += (kHugePageBytes - at % kHugePageBytes) % kHugePageBytes;
  const auto head = static_cast<size_t>(data - static_cast<uint8_t*>(mapped));
  if (head > 0) ::munmap(mapped, head);
  if (reserve - head > length) ::munmap(data + length, reserve - head - length);
  ::madvise(data, length, MADV_HUGEPAGE);  // a hint: small pages work as well
  return data;
}

void UnmapPages(void* data, size_t length) {
  if (data != nullptr && length > 0) ::munmap(data, length);
}

PageBuffer::PageBuffer(size_t size) : data_(MapFreshPages(WholePages(size), size >= kHugePageBytes)) {
  size_ = data_ != nullptr ? size : 0;
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
  if (this != &other) {
    Reset();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void PageBuffer::Reset() {
  UnmapPages(data_, WholePages(size_));  // as mapped
  data_ = nullptr;
  size_ = 0;
}

}  // namespace share
