// The converter layer's records: every offset, the stride of an item array
// and an item at an odd address.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "Reelshift.h"

namespace {

using reelshift::DECODER_INFO;
using reelshift::MediaItem;

struct Field {
  const char* name;
  size_t offset;
  size_t expected;
};

#define FIELD(type, name, expected) Field{#name, offsetof(type, name), expected}

TEST(ReelshiftLayout, DecoderInfoOffsets) {
  EXPECT_EQ(sizeof(DECODER_INFO), 1640u);
  const Field fields[] = {
      FIELD(DECODER_INFO, m_Duration, 0),          FIELD(DECODER_INFO, m_Seekable, 8),
      FIELD(DECODER_INFO, m_Can_Deinterlace, 12),  FIELD(DECODER_INFO, m_bVideoStream, 16),
      FIELD(DECODER_INFO, m_VideoFormat, 20),      FIELD(DECODER_INFO, m_Width, 24),
      FIELD(DECODER_INFO, m_Height, 28),           FIELD(DECODER_INFO, m_CodecWidth, 32),
      FIELD(DECODER_INFO, m_CodecHeight, 36),      FIELD(DECODER_INFO, m_FrameRateNum, 40),
      FIELD(DECODER_INFO, m_FrameRateDen, 44),     FIELD(DECODER_INFO, m_defaultAudioStream, 48),
      FIELD(DECODER_INFO, m_AudioSteamCnt, 52),    FIELD(DECODER_INFO, m_AudioStreamInfo, 56),
      FIELD(DECODER_INFO, m_Thumbnail, 616),
  };
  for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
  EXPECT_EQ(sizeof(reelshift::AudioStremInfo), 56u);
  EXPECT_EQ(offsetof(DECODER_INFO, m_AudioStreamInfo[1]), 112u);
}

TEST(ReelshiftLayout, MediaItemOffsets) {
  EXPECT_EQ(sizeof(MediaItem), 2748u);
  EXPECT_EQ(alignof(MediaItem), 1u);
  const Field fields[] = {
      FIELD(MediaItem, m_cbsize, 0),           FIELD(MediaItem, m_FileName, 4),
      FIELD(MediaItem, m_MediaType, 1028),     FIELD(MediaItem, m_Info, 1032),
      FIELD(MediaItem, m_MediaStartPos, 2672), FIELD(MediaItem, m_MediaEndPos, 2680),
      FIELD(MediaItem, m_VideoDisable, 2688),  FIELD(MediaItem, m_AudioDisable, 2692),
      FIELD(MediaItem, m_RotateAngle, 2696),   FIELD(MediaItem, m_RotateFlip_X, 2700),
      FIELD(MediaItem, m_RotateFlip_Y, 2704),  FIELD(MediaItem, m_cropX, 2708),
      FIELD(MediaItem, m_cropY, 2712),         FIELD(MediaItem, m_cropW, 2716),
      FIELD(MediaItem, m_cropH, 2720),         FIELD(MediaItem, m_ViewType, 2724),
      FIELD(MediaItem, m_satruation, 2728),    FIELD(MediaItem, m_brightness, 2732),
      FIELD(MediaItem, m_Contrast, 2736),      FIELD(MediaItem, m_EffectID, 2740),
      FIELD(MediaItem, m_audioStreamIndex, 2744),
  };
  for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
}

TEST(ReelshiftLayout, TwoItemsTake5496BytesWithTheSecondStartAt5420) {
  MediaItem items[2];
  EXPECT_EQ(sizeof items, 5496u);
  const auto* base = reinterpret_cast<const unsigned char*>(items);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&items[1].m_MediaStartPos) - base, 5420);
}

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
