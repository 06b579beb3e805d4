// Decoding real media through "ffdec": pictures at a constant frame time,
// sound in the requested format, seeking, stopping and a dying child.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "ChildReaper.h"
#include "DecodedSize.h"
#include "DecFactory.h"
#include "ExportRequest.h"
#include "ShareLayout.h"
#include "SharedBlock.h"
#include "TestSupport.h"
#include "XDebug.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Fixture;
using Clock = std::chrono::steady_clock;

using decodertest::kFrameBytes;
using decodertest::kHeight;
using decodertest::kWidth;
constexpr int kTickBytes = 8820;  // 100 ms of 22050 Hz stereo 16-bit

// The clip's own frames, decoded by the ffmpeg tool, in presentation order.
class ReferenceFrames {
 public:
  ReferenceFrames() : data_(testsupport::ReadFile(Fixture("clip.bgra"))) {}
  int count() const { return static_cast<int>(data_.size() / kFrameBytes); }
  const uint8_t* frame(int i) const { return reinterpret_cast<const uint8_t*>(data_.data()) + i * kFrameBytes; }

 private:
  std::string data_;
};

double Difference(const uint8_t* a, const uint8_t* b) {
  double sum = 0;
  for (size_t i = 0; i < kFrameBytes; ++i) {
    if (i % 4 == 3) continue;  // alpha
    double d = static_cast<double>(a[i]) - b[i];
    sum += d * d;
  }
  return sum / (kFrameBytes * 3 / 4);
}

// The source frame (25 fps) closest to `picture` among those around `expected`.
int ClosestFrame(const ReferenceFrames& refs, const uint8_t* picture, int expected) {
  int best = -1;
  double bestDiff = 1e300;
  for (int i = std::max(0, expected - 2); i <= std::min(refs.count() - 1, expected + 2); ++i) {
    double d = Difference(refs.frame(i), picture);
    if (d < bestDiff) {
      bestDiff = d;
      best = i;
    }
  }
  return best;
}

struct SoundLevel {
  double rms = 0;
  double frequency = 0;
};

// Level and frequency of the left channel of interleaved stereo samples.
SoundLevel Measure(const std::vector<int16_t>& stereo) {
  SoundLevel level;
  size_t frames = stereo.size() / 2;
  if (frames == 0) return level;
  double sum = 0;
  int crossings = 0;
  for (size_t i = 0; i < frames; ++i) {
    double v = stereo[2 * i];
    sum += v * v;
    if (i > 0 && (stereo[2 * (i - 1)] < 0) != (stereo[2 * i] < 0)) ++crossings;
  }
  level.rms = std::sqrt(sum / frames);
  level.frequency = crossings / 2.0 / (frames / 22050.0);
  return level;
}

class Decoder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("clip.mp4").c_str(), "", &info_), 0);
    ASSERT_EQ(info_.m_AudioSteamCnt, 1);
  }

  DecodeArg Request(const std::string& path) {
    path_ = path;
    return ExportRequest(path_.c_str(), &info_, kWidth, kHeight);
  }

  // Reads `count` pictures and ticks of sound as an export does and checks
  // each picture against the source frame shown at its time.
  void ExpectPicturesAndTone(DecFactory& dec, double startSeconds, int count) {
    ReferenceFrames refs;
    ASSERT_GE(refs.count(), 150);
    std::vector<uint8_t> picture(kFrameBytes);
    std::vector<int16_t> sound;
    std::vector<uint8_t> tick(kTickBytes);
    for (int n = 0; n < count; ++n) {
      dec.SetPreview(0);
      dec.GetVideoFrame(picture.data());
      dec.NextVideoFrame();
      // The last source frame at or before the picture's time.
      int expected = static_cast<int>(std::floor((startSeconds + n * 0.1) * 25 + 1e-9));
      EXPECT_EQ(ClosestFrame(refs, picture.data(), expected), expected) << "picture " << n;
      EXPECT_EQ(picture[3], 255);
      dec.GetAudioFrames(tick.data(), kTickBytes);
      const auto* samples = reinterpret_cast<const int16_t*>(tick.data());
      sound.insert(sound.end(), samples, samples + kTickBytes / 2);
    }
    // The lavfi sine is an eighth of full scale: RMS 32767 / 8 / sqrt(2).
    SoundLevel level = Measure(sound);
    EXPECT_NEAR(level.rms, 2896, 2896 * 0.1);
    EXPECT_NEAR(level.frequency, 440, 440 * 0.03);
  }

  DECODER_INFO info_{};
  std::string path_;
};

TEST_F(Decoder, DeliversTheFrameShownAtEachTimeWithTheTone) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  ASSERT_EQ(dec.Init(&arg), 0);
  ExpectPicturesAndTone(dec, 0.0, 30);
  EXPECT_EQ(dec.IsEof(), 0);
}

TEST_F(Decoder, AfterASeekDeliversFromTheNewPosition) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  ASSERT_EQ(dec.Init(&arg), 0);
  std::vector<uint8_t> picture(kFrameBytes), tick(kTickBytes);
  for (int n = 0; n < 5; ++n) {
    dec.GetVideoFrame(picture.data());
    dec.NextVideoFrame();
    dec.GetAudioFrames(tick.data(), kTickBytes);
  }
  ASSERT_EQ(dec.Seek(3000000), 0);
  ExpectPicturesAndTone(dec, 3.0, 20);
}

TEST_F(Decoder, StartsAtTheRequestedPosition) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  arg.start = 1500000;
  ASSERT_EQ(dec.Init(&arg), 0);
  ExpectPicturesAndTone(dec, 1.5, 10);
}

TEST_F(Decoder, EndOfTheFileKeepsTheLastPictureAndEndsTheSound) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  arg.start = 5500000;
  ASSERT_EQ(dec.Init(&arg), 0);
  ReferenceFrames refs;
  std::vector<uint8_t> picture(kFrameBytes), tick(kTickBytes);
  for (int n = 0; n < 12; ++n) {
    dec.SetPreview(0);
    dec.GetVideoFrame(picture.data());
    dec.NextVideoFrame();
    dec.GetAudioFrames(tick.data(), kTickBytes);
  }
  ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return dec.IsEof() == 1; }));
  // The last output time inside the file is 5.9 s, which shows frame 147.
  dec.GetVideoFrame(picture.data());
  EXPECT_EQ(ClosestFrame(refs, picture.data(), 147), 147);
  // Past the end the sound is silence, at once: the read does not wait for
  // more (waiting would end only at the stall limit, giving the decoder up).
  dec.GetAudioFrames(tick.data(), kTickBytes);
  EXPECT_TRUE(std::all_of(tick.begin(), tick.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_FALSE(dec.Failed());
}

// A read in place sees the very picture a copying read gives, and its slot is
// not reused while it is held, even with the child decoding ahead meanwhile.
TEST_F(Decoder, InPlaceReadSeesTheCopiedPictureAndHoldsItsSlot) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  ASSERT_EQ(dec.Init(&arg), 0);
  dec.SetPreview(0);
  std::vector<uint8_t> copy(kFrameBytes);
  for (int n = 0; n < 20; ++n) {
    dec.GetVideoFrame(copy.data());
    bool same = false;
    dec.ReadVideoFrame([&](const uint8_t* picture, int, int) {
      ASSERT_NE(picture, nullptr);
      if (n == 3) std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the child fills the ring
      same = std::memcmp(picture, copy.data(), copy.size()) == 0;
    });
    EXPECT_TRUE(same) << "picture " << n;
    dec.NextVideoFrame();
  }
}

// A 1080p ring holds four pictures' worth of its sixteen slots: the child
// wraps after those, every picture still arrives whole and in order, and the
// slots beyond them are never allocated.
TEST_F(Decoder, BigPicturesCycleThroughTheFirstSlotsAndLeaveTheRestUnallocated) {
  constexpr int kBigWidth = 1920, kBigHeight = 1080;
  const int64_t slotSize = share::FrameBytes(kBigWidth, kBigHeight) + share::kDecoderSlotExtra;
  const int inUse = share::SlotsToUse(slotSize);
  ASSERT_EQ(inUse, 4);
  DecFactory dec;
  path_ = Fixture("clip.mp4");
  DecodeArg arg = ExportRequest(path_.c_str(), &info_, kBigWidth, kBigHeight);
  ASSERT_EQ(dec.Init(&arg), 0);
  dec.SetPreview(0);
  const size_t blockSize = static_cast<size_t>(share::FrameBlockSize(slotSize));
  share::Block block = share::OpenBlock(dec.FrameBlockName(), blockSize, 0);
  ASSERT_TRUE(block);
  const auto* head = static_cast<const share::VideoShare*>(block.data);

  constexpr int kPictures = 24;  // 2.4 s: several laps of the slots in use
  std::vector<uint8_t> copy(static_cast<size_t>(share::FrameBytes(kBigWidth, kBigHeight)));
  std::vector<uint8_t> first;
  for (int n = 0; n < kPictures; ++n) {
    dec.GetVideoFrame(copy.data());
    bool same = false;
    dec.ReadVideoFrame([&](const uint8_t* picture, int, int) {
      ASSERT_NE(picture, nullptr);
      same = std::memcmp(picture, copy.data(), copy.size()) == 0;
    });
    EXPECT_TRUE(same) << "picture " << n;
    if (n == 0) first = copy;
    dec.NextVideoFrame();
  }
  EXPECT_NE(first, copy);  // the clip moved on: new pictures kept coming
  for (int entry = 0; entry < kPictures; ++entry) EXPECT_LT(head->ring[entry], inUse) << "entry " << entry;

  struct stat st {};
  ASSERT_EQ(::stat((std::string("/dev/shm/") + dec.FrameBlockName()).c_str(), &st), 0);
  EXPECT_EQ(static_cast<size_t>(st.st_size), blockSize);
  EXPECT_LE(st.st_blocks * 512, share::FrameBlockUsedBytes(slotSize) + 4096);
  share::UnmapBlock(block);
}

// Pictures come at the size asked for, within the slots' size: first the
// size the request names, then, once asked, a new one for the pictures
// decoded from then on.
TEST_F(Decoder, DeliversPicturesAtTheSizeAskedFor) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  arg.wantedWidth = kWidth / 2;
  arg.wantedHeight = kHeight / 4;
  ASSERT_EQ(dec.Init(&arg), 0);
  dec.SetPreview(0);
  auto readSize = [&] {
    std::pair<int, int> size;
    dec.ReadVideoFrame([&](const uint8_t* picture, int width, int height) {
      ASSERT_NE(picture, nullptr);
      size = {width, height};
      // Opaque all through: every pixel of the smaller picture was written.
      for (int i = 0; i < width * height; ++i) ASSERT_EQ(picture[i * 4 + 3], 255) << "pixel " << i;
    });
    dec.NextVideoFrame();
    return size;
  };
  EXPECT_EQ(readSize(), std::make_pair(kWidth / 2, kHeight / 4));
  dec.WantPictureSize(kWidth * 2, kHeight / 3);  // cut to the slots' width
  bool changed = false;
  for (int n = 0; n < 30 && !changed; ++n) changed = readSize() == std::make_pair(kWidth, kHeight / 3);
  EXPECT_TRUE(changed);
}

// A preview whose ticks went on before the child delivered (a slow start, a
// busy machine) is shown the picture due at its tick, not the first one late.
TEST_F(Decoder, APreviewThatMovedOnIsShownThePictureDueNow) {
  ReferenceFrames refs;
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  ASSERT_EQ(dec.Init(&arg), 0);
  dec.SetPreview(1);
  for (int tick = 0; tick < 30; ++tick) dec.NextVideoFrame();
  // Entry 30 shows 3.0 s, source frame 75.
  std::vector<uint8_t> picture(kFrameBytes);
  int shown = -1;
  ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
    dec.GetVideoFrame(picture.data());
    shown = ClosestFrame(refs, picture.data(), 75);
    return shown == 75 && Difference(refs.frame(75), picture.data()) < Difference(refs.frame(0), picture.data());
  })) << "shown: " << shown;
}

// The source frame `picture` shows, from a sample of its pixels (every
// frame of the clip compared), or -1 for a black picture.
int WhichFrame(const ReferenceFrames& refs, const uint8_t* picture) {
  constexpr size_t kStep = 4 * 7;  // every 7th pixel
  int brightest = 0;
  for (size_t i = 0; i < kFrameBytes; i += kStep) brightest = std::max({brightest, int{picture[i]}, int{picture[i + 1]}});
  if (brightest < 16) return -1;
  int best = -1;
  double bestDiff = 1e300;
  for (int frame = 0; frame < refs.count(); ++frame) {
    double sum = 0;
    for (size_t i = 0; i < kFrameBytes; i += kStep)
      for (size_t c = 0; c < 3; ++c) {
        const double d = static_cast<double>(refs.frame(frame)[i + c]) - picture[i + c];
        sum += d * d;
      }
    if (sum < bestDiff) {
      bestDiff = sum;
      best = frame;
    }
  }
  return best;
}

// A preview whose decoder is slower than the pictures' time (here half as
// fast: the tests' pace lets the child decode one picture packet per two
// entries the reader moves on by, whatever the machine) shows the newest
// picture decoded up to its time: new pictures keep coming, none is held
// half a second of the reader's time, none is shown before its time nor
// given way to black, and the picture stays within about a key interval of
// the reader (the pictures before a key picture the reader has passed are
// left undecoded). After a seek, the first picture shown is one of the new
// position's, as soon as the decoder has one.
TEST_F(Decoder, APreviewOfASlowDecoderShowsTheNewestPictureItHas) {
  ReferenceFrames refs;
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  arg.frameTimeDen = 25;  // one entry a source frame: entry n shows frame n
  arg.audioOff = 1;
  ASSERT_EQ(dec.Init(&arg), 0);
  dec.SetPreview(1);
  share::Block frames = share::OpenBlock(
      dec.FrameBlockName(), static_cast<size_t>(share::FrameBlockSize(int64_t{kFrameBytes} + share::kDecoderSlotExtra)));
  ASSERT_TRUE(frames);
  share::Atomic(static_cast<share::VideoShare*>(frames.data)->paceEntries).store(2);
  constexpr int kHeldLimit = 12;  // entries: about half a second
  // The first picture after a seek between key pictures: the pictures from
  // the key picture on decoded at the pace, one in two left out.
  constexpr int kFirstLimit = 30;
  constexpr int kKeyInterval = 25;
  std::vector<uint8_t> picture(kFrameBytes);
  auto shown = [&] {
    dec.GetVideoFrame(picture.data());
    return WhichFrame(refs, picture.data());
  };

  // Plays `ticks` entries from source frame `start` (the reader at `from`
  // entries past it); returns the distinct pictures shown.
  auto play = [&](int start, int from, int ticks) {
    std::set<int> pictures;
    int last = -1, lastNew = from;
    for (int tick = from; tick < from + ticks; ++tick) {
      const int now = start + tick;
      int frame = -1;
      // A picture held longer than the limit must give way to a newer one
      // the decoder delivers by this entry (no wall-clock bound: the wait
      // only ends a test that would hang).
      const bool fresh = testsupport::WaitUntil(testsupport::kHangMs, [&] {
        frame = shown();
        if (last < 0) return frame >= 0 || tick - from <= kFirstLimit;
        return frame >= 0 && (frame != last || tick - lastNew <= kHeldLimit);
      });
      EXPECT_TRUE(fresh) << "entry " << tick << ": frame " << frame << " (-1: none) held since entry " << lastNew;
      if (!fresh) return pictures;
      if (frame >= 0) {
        EXPECT_GE(frame, start) << "entry " << tick << ": a picture from before the position";
        EXPECT_LE(frame, now) << "entry " << tick << ": a picture before its time";
        EXPECT_LE(now - frame, 2 * kKeyInterval) << "entry " << tick;
        pictures.insert(frame);
      }
      if (frame != last) {
        last = frame;
        lastNew = tick;
      }
      dec.NextVideoFrame();
    }
    return pictures;
  };

  const std::set<int> played = play(0, 0, 100);
  // One packet in two entries decoded, one picture in two of them left out
  // while behind: about a picture every four entries, fewer about the key
  // pictures gone to.
  EXPECT_GE(played.size(), 12u) << ::testing::PrintToString(played);
  ASSERT_FALSE(HasFailure());

  // A seek to 3.2 s, a picture between key pictures, while playing on.
  ASSERT_EQ(dec.Seek(3200000), 0);
  const std::set<int> afterSeek = play(80, 0, 40);
  EXPECT_GE(afterSeek.size(), 4u) << ::testing::PrintToString(afterSeek);
  share::UnmapBlock(frames);
}

// A paused preview's seek between key pictures shows the picture of its
// time exactly, whichever of the pictures before it are left undecoded on
// the way (those no other depends on).
TEST_F(Decoder, APausedPreviewSeekShowsThePictureOfItsTime) {
  ReferenceFrames refs;
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  arg.frameTimeDen = 25;
  arg.audioOff = 1;
  ASSERT_EQ(dec.Init(&arg), 0);
  dec.SetPreview(1);
  std::vector<uint8_t> picture(kFrameBytes);
  // Frames (25 fps, a key picture every 25): just after a key picture, in
  // the middle of a group, the last before the next key picture.
  for (const int frame : {76, 80, 99, 49, 3}) {
    ASSERT_EQ(dec.Seek(int64_t{frame} * 40000), 0);
    int shown = -1;
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
      dec.GetVideoFrame(picture.data());
      shown = WhichFrame(refs, picture.data());
      return shown >= 0;
    }));
    EXPECT_EQ(shown, frame);
  }
}

TEST_F(Decoder, InPlaceReadOfAFileThatCannotBeReadIsBlack) {
  DecFactory dec;
  DecodeArg arg = Request("/nonexistent/clip.mp4");
  ASSERT_EQ(dec.Init(&arg), 0);
  ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return dec.IsEof() == 1; }));
  dec.SetPreview(0);
  int reads = 0;
  dec.ReadVideoFrame([&](const uint8_t* picture, int, int) {
    EXPECT_EQ(picture, nullptr);
    ++reads;
  });
  EXPECT_EQ(reads, 1);
}

TEST_F(Decoder, SoundOnlyItemHasNoFrameBlock) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("tone.wav"));
  arg.videoOff = 1;
  arg.audioStream = 0;
  ASSERT_EQ(dec.Init(&arg), 0);
  EXPECT_STREQ(dec.FrameBlockName(), "dec_video_share_name");
  EXPECT_EQ(testsupport::OwnSharedBlocks().size(), 2u);  // options and PCM
  std::vector<uint8_t> tick(kTickBytes);
  std::vector<int16_t> sound;
  for (int n = 0; n < 10; ++n) {
    dec.GetAudioFrames(tick.data(), kTickBytes);
    const auto* samples = reinterpret_cast<const int16_t*>(tick.data());
    sound.insert(sound.end(), samples, samples + kTickBytes / 2);
  }
  EXPECT_NEAR(Measure(sound).rms, 2896, 2896 * 0.1);
  // 4 s of sound: the end comes from the PCM ring alone.
  for (int n = 0; n < 40 && dec.IsEof() == 0; ++n) dec.GetAudioFrames(tick.data(), kTickBytes);
  EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return dec.IsEof() == 1; }));
}

TEST_F(Decoder, NeitherPicturesNorSoundIsRefused) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  arg.videoOff = 1;
  arg.audioOff = 1;
  EXPECT_EQ(dec.Init(&arg), -1);
  EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  EXPECT_EQ(dec.ChildPid(), 0);
}

TEST_F(Decoder, NothingIsLeftOnceDecodersAreGone) {
  {
    DecFactory first, second;
    DecodeArg arg = Request(Fixture("clip.mp4"));
    ASSERT_EQ(first.Init(&arg), 0);
    ASSERT_EQ(second.Init(&arg), 0);
    std::vector<uint8_t> picture(kFrameBytes);
    first.GetVideoFrame(picture.data());
    second.GetVideoFrame(picture.data());
    EXPECT_EQ(testsupport::ChildrenNamed("ffdec").size(), 2u);
  }
  EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [] { return testsupport::ChildrenNamed("ffdec").empty(); }));
}

TEST_F(Decoder, KilledChildEndsEveryReadInBoundedTime) {
  DecFactory dec;
  DecodeArg arg = Request(Fixture("clip.mp4"));
  ASSERT_EQ(dec.Init(&arg), 0);
  std::vector<uint8_t> picture(kFrameBytes), tick(kTickBytes);
  for (int n = 0; n < 3; ++n) {
    dec.GetVideoFrame(picture.data());
    dec.NextVideoFrame();
    dec.GetAudioFrames(tick.data(), kTickBytes);
  }
  pid_t child = dec.ChildPid();
  ASSERT_GT(child, 0);
  // Read through our own descriptor: another process may make the fixed log
  // path anew.
  const std::string log = "/proc/self/fd/" + std::to_string(GetLogFileHandle());
  const size_t logged = testsupport::ReadFile(log).size();
  // Kill it while a reader keeps reading on another thread.
  std::atomic<bool> done{false};
  std::thread reader([&] {
    std::vector<uint8_t> p(kFrameBytes), t(kTickBytes);
    for (int n = 0; n < 200; ++n) {
      dec.GetVideoFrame(p.data());
      dec.NextVideoFrame();
      dec.GetAudioFrames(t.data(), kTickBytes);
    }
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(child, SIGKILL);
  reader.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(dec.IsEof(), 1);
  EXPECT_TRUE(dec.Failed());
  // The reads saw the death itself, not a child that stopped delivering
  // (which they would see only after the stall limit).
  const std::string entries = testsupport::ReadFile(log).substr(logged);
  EXPECT_NE(entries.find("ended on its own"), std::string::npos) << entries;
  EXPECT_EQ(entries.find("delivers no"), std::string::npos) << entries;
  // A large read after the death gives the rest and silence after it.
  std::vector<uint8_t> big(share::kPcmRingBytes, 0x5a);
  dec.GetAudioFrames(big.data(), static_cast<int>(big.size()));
  EXPECT_EQ(big.back(), 0);
  EXPECT_TRUE(testsupport::ChildrenNamed("ffdec").empty());  // collected, no zombie
}

TEST_F(Decoder, MissingFileReadsAsAnEndedFile) {
  DecFactory dec;
  DecodeArg arg = Request("/nonexistent/clip.mp4");
  ASSERT_EQ(dec.Init(&arg), 0);
  ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return dec.IsEof() == 1; }));
  EXPECT_TRUE(dec.Failed()) << "a file that cannot be read is no end of file";
  std::vector<uint8_t> picture(kFrameBytes, 7), tick(kTickBytes, 7);
  dec.SetPreview(0);
  dec.GetVideoFrame(picture.data());
  dec.GetAudioFrames(tick.data(), kTickBytes);
  EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(tick.begin(), tick.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
