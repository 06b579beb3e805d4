// Memory straight from the kernel for large picture buffers: it reads as
// zeros until written, without being written first, and a buffer of a few
// megabytes can start on a huge page, so that its first touch faults once
// for every 2 MB rather than once for every 4 KB.
#pragma once

#include <cstddef>
#include <cstdint>

namespace share {

constexpr size_t kHugePageBytes = size_t{2} << 20;

// `size` rounded up to whole pages.
size_t WholePages(size_t size);

// Maps `length` bytes (whole pages) of fresh pages; with `huge`, starting on
// a huge-page boundary and marked for huge pages. nullptr when it cannot.
// Any whole pages of it can be unmapped on their own (UnmapPages).
uint8_t* MapFreshPages(size_t length, bool huge);
void UnmapPages(void* data, size_t length);

// A buffer of fresh pages, starting on a huge page from kHugePageBytes up (a
// smaller one cannot hold one).
class PageBuffer {
 public:
  PageBuffer() = default;
  explicit PageBuffer(size_t size);
  ~PageBuffer() { Reset(); }
  PageBuffer(PageBuffer&& other) noexcept;
  PageBuffer& operator=(PageBuffer&& other) noexcept;
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return data_ == nullptr; }
  void Reset();

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;  // mapped as WholePages(size_)
};

}  // namespace share
