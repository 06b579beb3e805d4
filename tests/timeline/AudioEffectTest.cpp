// The volume and fade ramp of an item's sound.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AuidoEffect.h"

namespace {

std::vector<int16_t> Chunk(int16_t value, int samples = 200) { return std::vector<int16_t>(samples, value); }

int16_t Apply(CAuidoEffect& ramp, int16_t value) {
  auto chunk = Chunk(value);
  ramp.proc(reinterpret_cast<unsigned char*>(chunk.data()), static_cast<int>(chunk.size() * 2));
  return chunk[0];
}

TEST(AudioRamp, FadeInScalesByPositionAndVolume) {
  CAuidoEffect ramp;
  ramp.Init(22050, 16, 2, 10000000);  // byte rate 88200, 10 s
  ramp.SetVideoFadeInAndOut(1, 0, 80);
  ramp.Seek(500000);  // 44100 bytes in: half of the fade-in
  EXPECT_EQ(ramp.position(), 44100);
  EXPECT_EQ(Apply(ramp, 10000), 10000 * 80 * 50 / 10000);
}

TEST(AudioRamp, VolumeOutsideTheFades) {
  struct Case {
    int volume;
    int16_t in, out;
  };
  const Case cases[] = {{100, 12345, 12345}, {200, 10000, 20000}, {200, 20000, 32767}, {200, -20000, -32768}, {50, 1001, 500}};
  for (const Case& c : cases) {
    CAuidoEffect ramp;
    ramp.Init(22050, 16, 2, 10000000);
    ramp.SetVideoFadeInAndOut(0, 0, c.volume);
    ramp.Seek(5000000);
    EXPECT_EQ(Apply(ramp, c.in), c.out) << c.volume << " " << c.in;
  }
}

TEST(AudioRamp, FadeOutFallsTowardsTheEnd) {
  CAuidoEffect ramp;
  ramp.Init(22050, 16, 2, 10000000);  // total 882000 bytes
  ramp.SetVideoFadeInAndOut(0, 2, 100);
  ramp.Seek(9000000);  // 1 s before the end: half of the 2 s fade-out
  EXPECT_EQ(Apply(ramp, 10000), 10000 * 100 * 50 / 10000);
  ramp.Seek(10000000);
  EXPECT_EQ(Apply(ramp, 10000), 0);
}

// A clip of 10^9 s (a project or a header may claim it): the ramp still
// fades in from silence and out towards the end.
TEST(AudioRamp, FadesOfAClipOfAThousandMillionSeconds) {
  constexpr int64_t kLength = 1000000000LL * 1000000;  // µs
  CAuidoEffect ramp;
  ramp.Init(44100, 16, 2, kLength);  // byte rate 176400
  ramp.SetVideoFadeInAndOut(2, 2, 100);
  EXPECT_EQ(Apply(ramp, 10000), 0);
  ramp.Seek(1000000);  // half of the fade-in
  EXPECT_EQ(Apply(ramp, 10000), 10000 * 50 / 100);
  ramp.Seek(kLength / 2);
  EXPECT_EQ(Apply(ramp, 10000), 10000);
  ramp.Seek(kLength - 1000000);  // half of the fade-out
  EXPECT_EQ(Apply(ramp, 10000), 10000 * 50 / 100);
  ramp.Seek(kLength);
  EXPECT_EQ(Apply(ramp, 10000), 0);
}

}  // namespace
