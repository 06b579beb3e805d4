// "ffdec" on crafted media: timestamps that jump far ahead, sound stamped long
// after the pictures, photographs of hundreds of megapixels. The helper stays
// within a bounded memory and still does its job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sys/resource.h>
#include <vector>

#include "ChildReaper.h"
#include "DecodedSize.h"
#include "DecFactory.h"
#include "ExportRequest.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Fixture;

// The most a decoder or probe child may take, sanitized builds included.
constexpr long kPeakBoundKb = 300 * 1024;
constexpr int kReapWaitMs = testsupport::kHangMs;

using decodertest::kFrameBytes;
using decodertest::kHeight;
using decodertest::kWidth;
constexpr int kTickMs = 100;  // one picture per tick (ExportRequest asks 10 a second)

// The crafted clips hold 100 numbered frames, 40 ms apart; from frame 10 on
// they are stamped `gapMs` later.
constexpr int kFrames = 100, kFrameMs = 40, kJumpFrame = 10;

// The number of the last source frame at or before `ms`.
int FrameShownAt(int64_t ms, int64_t gapMs) {
  const int64_t jumpAt = int64_t{kJumpFrame} * kFrameMs;
  if (ms < jumpAt) return static_cast<int>(ms / kFrameMs);
  if (ms - jumpAt < gapMs) return kJumpFrame - 1;
  return static_cast<int>(std::min<int64_t>(kFrames - 1, kJumpFrame + (ms - jumpAt - gapMs) / kFrameMs));
}

// The number a picture of the numbered frames carries in its colour (red:
// number mod 16 in steps of 16, green: number div 16 in steps of 32), read at
// its centre (blue, green, red, alpha in memory).
int NumberShown(const std::vector<uint8_t>& picture) {
  const uint8_t* pixel = picture.data() + ((kHeight / 2) * kWidth + kWidth / 2) * 4;
  return static_cast<int>(std::lround((pixel[2] - 8) / 16.0) + 16 * std::lround((pixel[1] - 16) / 32.0));
}

// Checks the largest collected child once every decoder child is collected
// (decoders hand their child to the reaper when they go).
void ExpectChildrenWithinBound() {
  ASSERT_TRUE(engine::WaitForReaper(kReapWaitMs));
  const long peak = testsupport::CollectedChildrenPeakKb();
  rusage own{};
  ::getrusage(RUSAGE_SELF, &own);
  std::cout << "largest child peak: " << peak / 1024 << " MB (this process: " << own.ru_maxrss / 1024 << " MB)\n";
  EXPECT_LT(peak, kPeakBoundKb);
}

class CraftedMedia : public ::testing::Test {
 protected:
  DecodeArg Request(const std::string& fixture) {
    path_ = Fixture(fixture);
    EXPECT_EQ(CutEngine_GetMediaInfo(path_.c_str(), "", &info_), 0);
    return ExportRequest(path_.c_str(), &info_, kWidth, kHeight);
  }

  // Reads `count` pictures and ticks of sound as an export does. Each picture
  // must be frame `expected(ms)` of the source, and the first `soundTicks`
  // ticks must carry sound; gives up early once that fails or the child has
  // grown past the bound. Returns the sound read.
  template <class Expected>
  std::vector<uint8_t> Read(DecFactory& dec, int64_t startMs, int count, int tickBytes, int soundTicks,
                            Expected expected) {
    const pid_t child = dec.ChildPid();
    std::vector<uint8_t> picture(kFrameBytes), sound, tick(static_cast<size_t>(tickBytes));
    for (int n = 0; n < count; ++n) {
      const int64_t ms = startMs + int64_t{n} * kTickMs;
      dec.SetPreview(0);
      dec.GetVideoFrame(picture.data());
      dec.NextVideoFrame();
      EXPECT_EQ(NumberShown(picture), expected(ms)) << "picture at " << ms << " ms";
      dec.GetAudioFrames(tick.data(), tickBytes);
      sound.insert(sound.end(), tick.begin(), tick.end());
      if (n < soundTicks && std::all_of(tick.begin(), tick.end(), [](uint8_t b) { return b == 0; })) {
        ADD_FAILURE() << "no sound at " << ms << " ms";
        break;
      }
      const long peak = testsupport::PeakMemoryKb(child);
      if (peak > kPeakBoundKb) {
        ADD_FAILURE() << "the decoder has grown to " << peak / 1024 << " MB by " << ms << " ms";
        break;
      }
    }
    return sound;
  }

  DECODER_INFO info_{};
  std::string path_;
};

// A gap between two pictures, of 2 s or of 10^9 s, lasts its length: the last
// picture before it stays on show, and the decoder holds the gap as a count.
// The sound beside the pictures after the gap still comes.
TEST_F(CraftedMedia, TimestampJumpHoldsTheLastPictureWithinBoundedMemory) {
  struct Case {
    const char* fixture;
    int64_t gapMs;
    int64_t startMs;
    int pictures;
    int soundTicks;  // how many first ticks carry sound (the file's own)
  };
  const Case cases[] = {
      {"jump.mkv", 1000000000000, 0, 40, 40},
      {"jump.mkv", 1000000000000, 500000, 20, 0},  // a start inside the gap
      {"jump-pts.mkv", 1000000000000, 0, 40, 40},  // pictures in the file beside earlier sound
      {"gap.mkv", 2000, 0, 40, 4},
  };
  constexpr int kTickBytes = 22050 / 10 * 4;  // 100 ms of 22050 Hz stereo 16-bit
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " from " + std::to_string(c.startMs) + " ms");
    DecFactory dec;
    DecodeArg arg = Request(c.fixture);
    arg.start = c.startMs * 1000;
    ASSERT_EQ(dec.Init(&arg), 0);
    Read(dec, c.startMs, c.pictures, kTickBytes, c.soundTicks,
         [&](int64_t ms) { return FrameShownAt(ms, c.gapMs); });
    if (HasFailure()) break;  // a stalled decoder would stall every case
  }
  ExpectChildrenWithinBound();
}

// In gap.mkv both streams jump 2 s ahead at 0.4 s (the sound at its first
// packet from 0.4 s on, 0.418 s): the sound is silent through the gap, as the
// last picture holds, and comes back with the pictures after it, at 2.42 s.
TEST_F(CraftedMedia, SoundKeepsToThePicturesOverAGap) {
  constexpr int kTickBytes = 22050 / 10 * 4;
  DecFactory dec;
  DecodeArg arg = Request("gap.mkv");
  ASSERT_EQ(dec.Init(&arg), 0);
  const std::vector<uint8_t> sound =
      Read(dec, 0, 40, kTickBytes, 4, [](int64_t ms) { return FrameShownAt(ms, 2000); });
  ASSERT_EQ(sound.size(), 40u * kTickBytes);
  auto silent = [&](int tick) {
    return std::all_of(sound.begin() + tick * kTickBytes, sound.begin() + (tick + 1) * kTickBytes,
                       [](uint8_t b) { return b == 0; });
  };
  for (int tick = 5; tick < 24; ++tick) EXPECT_TRUE(silent(tick)) << "sound in the gap at " << tick * kTickMs << " ms";
  for (int tick = 25; tick < 40; ++tick) EXPECT_FALSE(silent(tick)) << "no sound at " << tick * kTickMs << " ms";
}

// Sound stamped 10^9 s after the pictures starts after a capped silence,
// placed in the ring without ever being held whole, even at the largest sound
// format a decoder delivers.
TEST_F(CraftedMedia, LateSoundStartsWithSilenceWithinBoundedMemory) {
  constexpr int kRate = 384000, kChannels = 8;
  constexpr int kTickBytes = kRate / 10 * kChannels * 2;
  {
    DecFactory dec;
    DecodeArg arg = Request("late-sound.mkv");
    arg.sampleRate = kRate;
    arg.channels = kChannels;
    ASSERT_EQ(dec.Init(&arg), 0);
    const std::vector<uint8_t> sound =
        Read(dec, 0, 20, kTickBytes, 0, [](int64_t ms) { return FrameShownAt(ms, 0); });
    EXPECT_TRUE(std::all_of(sound.begin(), sound.end(), [](uint8_t b) { return b == 0; }));
  }
  ExpectChildrenWithinBound();
}

// A large photograph is described in full; its thumbnail is scaled down (a
// JPEG is decoded at a smaller scale), and a picture too large to decode
// within the bound gets a plain grey one of its proportions, so that it still
// shows in a list.
TEST_F(CraftedMedia, LargePhotographsAreDescribedWithBoundedThumbnails) {
  struct Case {
    const char* fixture;
    int width, height;
    const char* thumbnail;  // its size
    char colour;            // at its middle ('\0': not checked)
  };
  const Case cases[] = {
      {"huge.png", 16000, 16000, "768,768", 'g'},
      {"large.png", 4000, 3000, "768,576", '\0'},
      {"photo48.jpg", 8000, 6000, "768,576", '\0'},
      {"picture.png", 160, 120, "160,120", '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    testsupport::TempDir dir;
    const std::string thumbnail = dir.File("t.bmp");
    DECODER_INFO info{};
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture(c.fixture).c_str(), thumbnail.c_str(), &info), 0);
    EXPECT_EQ(info.m_bVideoStream, 1);
    EXPECT_EQ(info.m_Width, c.width);
    EXPECT_EQ(info.m_Height, c.height);
    EXPECT_EQ(info.m_AudioSteamCnt, 0);
    EXPECT_EQ(testsupport::PictureSize(thumbnail), c.thumbnail);
    if (c.colour != '\0') {
      const testsupport::Picture picture = testsupport::ReadPicture(thumbnail);
      ASSERT_FALSE(picture.pixels.empty());
      const size_t middle = (static_cast<size_t>(picture.height / 2) * picture.width + picture.width / 2) * 4;
      EXPECT_EQ(testsupport::ColourName(reinterpret_cast<const unsigned char*>(picture.pixels.data()) + middle),
                c.colour);
    }
  }
  ExpectChildrenWithinBound();
}

// Decoding a picture too large for the bound gives black pictures, and the
// decoder stays small.
TEST_F(CraftedMedia, PictureTooLargeToDecodeReadsAsBlackWithinBoundedMemory) {
  {
    DecFactory dec;
    DecodeArg arg = Request("huge.png");
    arg.audioOff = 1;
    ASSERT_EQ(dec.Init(&arg), 0);
    std::vector<uint8_t> picture(kFrameBytes, 7);
    dec.SetPreview(0);
    dec.GetVideoFrame(picture.data());
    EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](uint8_t b) { return b == 0; }));
  }
  ExpectChildrenWithinBound();
}

}  // namespace
