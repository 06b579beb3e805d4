// The threads a video decoder gets: by picture size, within FFmpeg's own
// choice for the machine.
#include <gtest/gtest.h>

#include "DecoderThreads.h"

namespace {

TEST(DecoderThreads, GrowWithThePictureUpToFfmpegsOwnChoice) {
  struct Case {
    int width, height, processors, threads;
  } const cases[] = {
      {0, 0, 8, 2},         {320, 240, 8, 2},   {640, 360, 8, 2},     {1280, 720, 8, 3},    {1920, 1080, 8, 5},
      {1920, 1080, 2, 3},   {1920, 1080, 1, 1}, {3840, 2160, 8, 9},   {3840, 2160, 32, 16}, {2560, 1440, 32, 9},
      {8000, 6000, 64, 16}, {-5, 100, 8, 2},    {65535, 65535, 8, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " on " << c.processors);
    EXPECT_EQ(ffdec::VideoDecoderThreads(c.width, c.height, c.processors), c.threads);
  }
}

}  // namespace
