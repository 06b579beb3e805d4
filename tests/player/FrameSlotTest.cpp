// The frame a preview view shows: every frame put is drawn, and once the
// slot compares pictures (the preview benchmark's count), only a frame whose
// pixels differ from the one before counts as a new picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FrameSlot.h"

namespace {

TEST(FrameSlot, ANewPictureIsAFrameWhosePixelsChangedOnceTheSlotCompares) {
  struct Case {
    const char* name;
    bool compares;
    std::vector<uint8_t> puts;  // each frame filled with this value
    uint64_t serial, pictures;
  };
  const Case cases[] = {
      {"not comparing: every frame", false, {1, 1, 1, 2}, 4, 4},
      {"a picture held over three frames", true, {1, 1, 1, 2}, 4, 2},
      {"a picture shown again after another", true, {1, 2, 1}, 3, 3},
      {"black at first is no new picture", true, {0, 0, 5}, 3, 1},
  };
  for (const Case& c : cases) {
    render::FrameSlot slot(4, 2);
    if (c.compares) slot.ComparePictures();
    for (uint8_t value : c.puts) {
      const std::vector<uint8_t> frame(slot.Bytes(), value);
      slot.Put(frame.data());
    }
    EXPECT_EQ(slot.Serial(), c.serial) << c.name;
    EXPECT_EQ(slot.PictureSerial(), c.pictures) << c.name;
  }
}

}  // namespace
