// The converter layer's item record at an odd address: what is written
// through the record lies at its documented bytes. (The offsets themselves
// are pinned by the header; the probe's and the conversion's tests read and
// write these records byte by byte.)
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "Reelshift.h"

namespace {

using reelshift::MediaItem;

TEST(ReelshiftLayout, AnItemAtAnOddAddressKeepsItsFields) {
  std::vector<unsigned char> buffer(1 + sizeof(MediaItem), 0);
  auto* item = reinterpret_cast<MediaItem*>(buffer.data() + 1);
  ASSERT_EQ(reinterpret_cast<uintptr_t>(item) % 2, 1u);
  item->m_cbsize = reelshift::kMediaItemSize;
  item->m_MediaStartPos = 5000000;
  item->m_Info.m_Duration = 0x0102030405060708LL;
  item->m_audioStreamIndex = 3;
  int32_t size = 0;
  int64_t start = 0, duration = 0;
  int32_t stream = 0;
  std::memcpy(&size, buffer.data() + 1, 4);
  std::memcpy(&start, buffer.data() + 1 + 2672, 8);
  std::memcpy(&duration, buffer.data() + 1 + 1032, 8);
  std::memcpy(&stream, buffer.data() + 1 + 2744, 4);
  EXPECT_EQ(size, 2748);
  EXPECT_EQ(start, 5000000);
  EXPECT_EQ(duration, 0x0102030405060708LL);
  EXPECT_EQ(stream, 3);
  EXPECT_EQ(buffer[0], 0);  // nothing written before the item
}

}  // namespace
