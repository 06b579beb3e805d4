/*
 * Allocates memory on 64-byte boundaries and keeps one reusable block, whose contents are lost
 * when a different size is asked for.
 */
#include "ImageOps.h"

#include <cstdlib>

namespace imgops {

void* AlignedAlloc(size_t bytes) {
  if (bytes == 0) return nullptr;
  constexpr size_t kAlign = 64;
  // Rounds up to whole 64-byte units, so 65 becomes 128; a sum that wraps lands below bytes.
  size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
  if (rounded < bytes) return nullptr;
  return std::aligned_alloc(kAlign, rounded);
}

void AlignedFree(void* memory) { std::free(memory); }

uint8_t* AlignedBuffer::Ensure(size_t bytes) {
  if (data_ != nullptr && bytes == size_) return data_;
  Release();
  data_ = static_cast<uint8_t*>(AlignedAlloc(bytes));
  size_ = data_ != nullptr ? bytes : 0;
  return data_;
}

void AlignedBuffer::Release() {
  AlignedFree(data_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace imgops
