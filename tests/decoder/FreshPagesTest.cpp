// Fresh pages for picture buffers: they read as zeros, large ones start on a
// huge-page boundary, and pieces of one mapping can be given back one by one
// while the rest stays in use, which is what carving buffers from runs of
// huge pages relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "FreshPages.h"

namespace {

bool AllZero(const uint8_t* data, size_t size) {
  return std::all_of(data, data + size, [](uint8_t b) { return b == 0; });
}

bool OnHugePage(const void* data) { return reinterpret_cast<uintptr_t>(data) % share::kHugePageBytes == 0; }

TEST(FreshPages, BuffersReadAsZerosAndLargeOnesStartOnAHugePage) {
  const size_t sizes[] = {1, 4096, 300000, share::kHugePageBytes, 1280 * 720 * 4, 1920 * 1080 * 4 + 1};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    share::PageBuffer buffer(size);
    ASSERT_FALSE(buffer.empty());
    EXPECT_EQ(buffer.size(), size);
    EXPECT_TRUE(AllZero(buffer.data(), size));
    if (size >= share::kHugePageBytes) {
      EXPECT_TRUE(OnHugePage(buffer.data()));
    }
    std::memset(buffer.data(), 0xab, size);  // every byte is writable
    EXPECT_EQ(buffer.data()[size - 1], 0xab);
  }
  EXPECT_TRUE(share::PageBuffer().empty());
}

TEST(FreshPages, AMovedBufferTakesItsPagesAlong) {
  share::PageBuffer first(1280 * 720 * 4);
  ASSERT_FALSE(first.empty());
  first.data()[12345] = 7;
  uint8_t* const data = first.data();
  share::PageBuffer second(std::move(first));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.data(), data);
  EXPECT_EQ(second.data()[12345], 7);
  share::PageBuffer third(4096);
  third = std::move(second);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(third.data()[12345], 7);
  third.Reset();
  EXPECT_TRUE(third.empty());
  EXPECT_EQ(third.size(), 0u);
}

TEST(FreshPages, PiecesOfOneHugePageMappingAreGivenBackOneByOne) {
  const size_t length = 2 * share::kHugePageBytes;
  uint8_t* run = share::MapFreshPages(length, true);
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(OnHugePage(run));
  std::memset(run, 0x5a, length);  // backed by huge pages where the kernel could
  const size_t piece = share::WholePages(700000);
  share::UnmapPages(run + piece, piece);  // from the middle of the first huge page
  EXPECT_TRUE(std::all_of(run, run + piece, [](uint8_t b) { return b == 0x5a; }));
  EXPECT_TRUE(std::all_of(run + 2 * piece, run + length, [](uint8_t b) { return b == 0x5a; }));
  share::UnmapPages(run, piece);
  share::UnmapPages(run + 2 * piece, length - 2 * piece);
}

}  // namespace
