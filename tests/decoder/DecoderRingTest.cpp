// The reading side of the decoder rings, driven by the test in place of the
// child process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "DecFactory.h"
#include "RingWait.h"
#include "ShareLayout.h"
#include "SharedBlock.h"
#include "TestSupport.h"

namespace {

using share::Atomic;

// A decoder whose child is played by the test.
class RingOnlyDecoder : public DecFactory {
 protected:
  pid_t StartChild() override { return 0; }
};

constexpr int kW = 4, kH = 2;
constexpr int64_t kRingFrameBytes = kW * kH * 4;
constexpr int64_t kSlotSize = kRingFrameBytes + 16;

class DecoderRing : public ::testing::Test {
 protected:
  void Start(bool video, bool sound) { Start(dec_, video, sound); }
  // Starts `dec` and opens its blocks as its child would.
  void Start(DecFactory& dec, bool video, bool sound) {
    DecodeArg arg;
    arg.path = "/not/read.mp4";
    arg.videoOff = video ? 0 : 1;
    arg.audioOff = sound ? 0 : 1;
    arg.width = kW;
    arg.height = kH;
    ASSERT_EQ(dec.Init(&arg), 0);
    options_ = share::OpenBlock(dec.OptionsBlockName(), sizeof(share::ShareOpt));
    ASSERT_TRUE(options_);
    if (video) {
      frames_ = share::OpenBlock(dec.FrameBlockName(), static_cast<size_t>(share::FrameBlockSize(kSlotSize)));
      ASSERT_TRUE(frames_);
    }
    if (sound) {
      pcm_ = share::OpenBlock(dec.PcmBlockName(), sizeof(share::AudioShare));
      ASSERT_TRUE(pcm_);
    }
  }
  void TearDown() override {
    share::UnmapBlock(options_);
    share::UnmapBlock(frames_);
    share::UnmapBlock(pcm_);
  }

  share::ShareOpt* opt() { return static_cast<share::ShareOpt*>(options_.data); }
  share::VideoShare* head() { return static_cast<share::VideoShare*>(frames_.data); }
  share::AudioShare* ring() { return static_cast<share::AudioShare*>(pcm_.data); }

  // Child side: fills `slot` with `value` and queues it at ring entry `entry`
  // (a picture of the full size unless `width` × `height` is given).
  void PutFrame(int entry, int slot, uint8_t value, bool newSlot = true, int width = kW, int height = kH) {
    if (newSlot) {
      uint8_t* at = share::SlotAddress(head(), slot, kSlotSize);
      std::memset(at, value, kRingFrameBytes);
      share::WriteSlotTrailer(at, kRingFrameBytes, width, height);
    }
    head()->ring[entry] = static_cast<uint8_t>(slot);
    if (newSlot) Atomic(head()->slotsInUse).fetch_add(1);
    Atomic(head()->framesQueued).fetch_add(1);
  }

  RingOnlyDecoder dec_;
  share::Block options_, frames_, pcm_;
};

TEST_F(DecoderRing, OptionsBlockCarriesTheRequest) {
  Start(false, true);
  EXPECT_EQ(opt()->size, 2880);
  EXPECT_EQ(opt()->command, 112);
  EXPECT_EQ(opt()->constantMinusOne, -1);
  EXPECT_EQ(opt()->videoOff, 1);
  EXPECT_EQ(opt()->noPlayer, 1);
  EXPECT_STREQ(opt()->frameBlockName, "dec_video_share_name");
  EXPECT_STREQ(opt()->pcmBlockName, dec_.PcmBlockName());
  EXPECT_STREQ(opt()->path, "/not/read.mp4");
}

TEST_F(DecoderRing, RepeatedSlotLowersQueuedButNotSlotsInUse) {
  Start(true, false);
  PutFrame(0, 0, 10);
  PutFrame(1, 0, 10, false);  // the same picture again
  PutFrame(2, 1, 20);
  std::vector<uint8_t> picture(kRingFrameBytes);
  struct Step {
    uint8_t shown;
    int queuedAfter, slotsAfter;
  };
  // The slot being shown stays in use until the reader moves to another.
  const Step steps[] = {{10, 2, 2}, {10, 1, 2}, {20, 0, 1}};
  for (const Step& s : steps) {
    dec_.GetVideoFrame(picture.data());
    EXPECT_EQ(picture[0], s.shown);
    dec_.NextVideoFrame();
    EXPECT_EQ(Atomic(head()->framesQueued).load(), s.queuedAfter);
    EXPECT_EQ(Atomic(head()->slotsInUse).load(), s.slotsAfter);
  }
  // Nothing queued and the end reached: the last picture stays.
  Atomic(head()->end).store(1);
  std::fill(picture.begin(), picture.end(), 0);
  dec_.GetVideoFrame(picture.data());
  EXPECT_EQ(picture[0], 20);
}

// A preview read that finds no picture gives black without giving the
// decoder up (an export's read waits for the child, and gives the decoder up
// only after the stall limit).
TEST_F(DecoderRing, PreviewReadGivesUpWithBlackButExportReadWaits) {
  Start(true, false);
  std::vector<uint8_t> picture(kRingFrameBytes, 99);
  dec_.SetPreview(1);
  dec_.GetVideoFrame(picture.data());
  EXPECT_EQ(picture[0], 0);
  EXPECT_FALSE(dec_.Failed()) << "the preview read waited out the stall limit";

  dec_.SetPreview(0);
  std::thread child([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PutFrame(0, 0, 33);
  });
  dec_.GetVideoFrame(picture.data());
  child.join();
  EXPECT_EQ(picture[0], 33);
}

// A preview moves on one picture a tick whether or not the child kept up:
// pictures that come after their tick are passed over, so the newest one due
// is shown and the clip keeps its time. The child learns how far the reader
// is, and the slots of the pictures passed over are free again.
TEST_F(DecoderRing, PreviewPassesOverPicturesThatComeLate) {
  Start(true, false);
  dec_.SetPreview(1);
  std::vector<uint8_t> picture(kRingFrameBytes);
  PutFrame(0, 0, 10);
  dec_.GetVideoFrame(picture.data());
  EXPECT_EQ(picture[0], 10);
  for (int tick = 0; tick < 3; ++tick) dec_.NextVideoFrame();
  EXPECT_EQ(Atomic(head()->readerDue).load(), 3);
  // Nothing new yet: the last picture stays.
  dec_.GetVideoFrame(picture.data());
  EXPECT_EQ(picture[0], 10);
  // Entries 1 and 2 come late, entry 3 just in time.
  PutFrame(1, 1, 20);
  PutFrame(2, 2, 30);
  PutFrame(3, 3, 40);
  dec_.GetVideoFrame(picture.data());
  EXPECT_EQ(picture[0], 40);
  EXPECT_EQ(Atomic(head()->framesQueued).load(), 1);
  EXPECT_EQ(Atomic(head()->slotsInUse).load(), 2);  // the one shown and the last one passed over
  // From here on one picture a tick again.
  PutFrame(4, 4, 50);
  dec_.NextVideoFrame();
  dec_.GetVideoFrame(picture.data());
  EXPECT_EQ(picture[0], 50);
}

// Each slot says the size of the picture it holds; a size the child cannot
// have written reads as the full size. The size the reader asks for is cut
// to the slots'.
TEST_F(DecoderRing, EachPictureComesWithItsOwnSize) {
  Start(true, false);
  dec_.SetPreview(0);
  struct Case {
    int width, height, readWidth, readHeight;
  };
  const Case cases[] = {{2, 1, 2, 1}, {kW, kH, kW, kH}, {0, 1, kW, kH}, {kW + 1, 1, kW, kH}, {1, -3, kW, kH}};
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    PutFrame(i, i, static_cast<uint8_t>(i + 1), true, c.width, c.height);
    int width = 0, height = 0;
    dec_.ReadVideoFrame([&](const uint8_t* picture, int w, int h) {
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture[0], i + 1);
      width = w;
      height = h;
    });
    EXPECT_EQ(width, c.readWidth) << "picture " << i;
    EXPECT_EQ(height, c.readHeight) << "picture " << i;
    dec_.NextVideoFrame();
  }
  dec_.WantPictureSize(kW * 10, 1);
  EXPECT_EQ(Atomic(head()->wantedWidth).load(), kW);
  EXPECT_EQ(Atomic(head()->wantedHeight).load(), 1);
}

// A decoder whose child is a process of the test's own that delivers
// nothing itself: it works (spins), is stopped by a signal, or sleeps. The
// stall limits are a test's.
class WatchedChildDecoder : public DecFactory {
 public:
  enum class Child { kWorking, kStopped, kAsleep };
  WatchedChildDecoder(Child child, StallLimits limits) : child_(child), limits_(limits) {}
  ~WatchedChildDecoder() override {
    if (pid_ > 0) ::kill(pid_, SIGKILL);  // collected by the decoder
  }

 protected:
  pid_t StartChild() override {
    pid_ = ::fork();
    if (pid_ != 0) return pid_;
    switch (child_) {
      case Child::kWorking:
        for (;;) asm volatile("" ::: "memory");  // spins, never optimised away
      case Child::kStopped:
        ::raise(SIGSTOP);
        for (;;) ::pause();
      case Child::kAsleep:
        for (;;) ::pause();
    }
    ::_exit(0);
  }
  StallLimits Limits() const override { return limits_; }

 private:
  Child child_;
  StallLimits limits_;
  pid_t pid_ = -1;
};

// An export read waits for a child that is alive and working however long
// it takes to deliver (up to the working limit), as on a machine too busy to
// run it often; a child that is stopped, asleep, or works without ever
// delivering is given up after its limit, with the reason.
TEST_F(DecoderRing, ExportReadJudgesAQuietChildByWhatItDoes) {
  using Child = WatchedChildDecoder::Child;
  using std::chrono::milliseconds;
  constexpr milliseconds kShort{300};
  constexpr milliseconds kLong{120000};  // never reached: a hang, not a busy machine
  struct Case {
    const char* name;
    Child child;
    milliseconds working;  // the working limit (the quiet one is kShort)
    bool sound;            // the read waits for sound, not a picture
    bool delivers;         // something comes after five quiet limits
  } cases[] = {
      {"working, a picture comes late", Child::kWorking, kLong, false, true},
      {"working, sound comes late", Child::kWorking, kLong, true, true},
      {"working, nothing ever comes", Child::kWorking, milliseconds{1500}, false, false},
      {"stopped by a signal", Child::kStopped, kLong, false, false},
      {"stopped by a signal, sound", Child::kStopped, kLong, true, false},
      {"asleep", Child::kAsleep, kLong, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      WatchedChildDecoder dec(c.child, {kShort, c.working});
      Start(dec, !c.sound, c.sound);
      dec.SetPreview(0);
      std::thread child;
      if (c.delivers) {
        child = std::thread([&] {
          std::this_thread::sleep_for(5 * kShort);
          if (c.sound) {
            std::memset(ring()->ring, 33, 64);
            Atomic(ring()->bytesAvailable).fetch_add(64);
            share::WakeWaiters(ring()->bytesAvailable);
          } else {
            PutFrame(0, 0, 33);
            share::WakeWaiters(head()->framesQueued);
          }
        });
      }
      std::vector<uint8_t> got(c.sound ? 64 : kRingFrameBytes, 99);
      if (c.sound)
        dec.GetAudioFrames(got.data(), 64);
      else
        dec.GetVideoFrame(got.data());
      if (child.joinable()) child.join();
      EXPECT_EQ(got[0], c.delivers ? 33 : 0);
      EXPECT_EQ(dec.Failed(), !c.delivers);
      EXPECT_EQ(dec.FailureReason(), c.delivers ? "" : "The decoder of /not/read.mp4 stopped delivering");
    }
    TearDown();
  }
}

TEST_F(DecoderRing, SoundReadsFillShortReadsWithSilenceAndWrapAround) {
  Start(false, true);
  std::vector<uint8_t> out(8820, 0xee);
  // 5000 bytes and the end: 5000 bytes of sound, then silence.
  std::memset(ring()->ring, 0x11, 5000);
  Atomic(ring()->bytesAvailable).store(5000);
  Atomic(ring()->end).store(1);
  dec_.GetAudioFrames(out.data(), 8820);
  EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 5000, [](uint8_t b) { return b == 0x11; }));
  EXPECT_TRUE(std::all_of(out.begin() + 5000, out.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(Atomic(ring()->bytesAvailable).load(), 0);

  // A read that starts 576 bytes before the ring's end wraps to its start.
  const int64_t skip = share::kPcmRingBytes - 576 - 5000;
  std::vector<uint8_t> skipped(static_cast<size_t>(skip));
  Atomic(ring()->bytesAvailable).store(static_cast<int32_t>(skip));
  dec_.GetAudioFrames(skipped.data(), static_cast<int>(skip));
  for (int i = 0; i < 576; ++i) ring()->ring[share::kPcmRingBytes - 576 + i] = static_cast<uint8_t>(i % 200);
  for (int i = 0; i < 424; ++i) ring()->ring[i] = static_cast<uint8_t>(200 + i % 50);
  Atomic(ring()->bytesAvailable).store(1000);
  std::vector<uint8_t> wrapped(1000);
  dec_.GetAudioFrames(wrapped.data(), 1000);
  for (int i = 0; i < 576; ++i) ASSERT_EQ(wrapped[i], i % 200) << i;
  for (int i = 0; i < 424; ++i) ASSERT_EQ(wrapped[576 + i], 200 + i % 50) << i;
  // The next read continues at 424.
  ring()->ring[424] = 0x42;
  Atomic(ring()->bytesAvailable).store(1);
  uint8_t one = 0;
  dec_.GetAudioFrames(&one, 1);
  EXPECT_EQ(one, 0x42);
}

TEST_F(DecoderRing, SeekWaitsForTheChildAndRestartsAtTheRingStart) {
  Start(true, true);
  PutFrame(0, 0, 1);
  PutFrame(1, 1, 2);
  std::vector<uint8_t> picture(kRingFrameBytes);
  dec_.GetVideoFrame(picture.data());
  dec_.NextVideoFrame();

  ASSERT_EQ(dec_.Seek(2500000), 0);
  EXPECT_EQ(Atomic(opt()->seekRequest).load(), 1);
  EXPECT_EQ(opt()->seekTime, 2500000);
  // While the request is pending, sound is silence and nothing is consumed.
  Atomic(ring()->bytesAvailable).store(100);
  std::vector<uint8_t> tick(100, 0xee);
  dec_.GetAudioFrames(tick.data(), 100);
  EXPECT_EQ(tick[0], 0);
  EXPECT_EQ(Atomic(ring()->bytesAvailable).load(), 100);
  dec_.NextVideoFrame();
  EXPECT_EQ(Atomic(head()->framesQueued).load(), 1);

  // The child repositions, restarts its rings and clears the request.
  std::thread child([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    Atomic(head()->framesQueued).store(0);
    Atomic(head()->slotsInUse).store(0);
    Atomic(ring()->bytesAvailable).store(0);
    PutFrame(0, 0, 77);
    Atomic(opt()->seekRequest).store(0);
  });
  dec_.SetPreview(0);
  dec_.GetVideoFrame(picture.data());
  child.join();
  EXPECT_EQ(picture[0], 77);
}

TEST_F(DecoderRing, IsEofFollowsTheEndFlagsOfTheRingsThatExist) {
  Start(true, true);
  EXPECT_EQ(dec_.IsEof(), 0);
  Atomic(head()->end).store(1);
  EXPECT_EQ(dec_.IsEof(), 0);
  Atomic(ring()->end).store(1);
  EXPECT_EQ(dec_.IsEof(), 1);
}

// Every request the engine makes of its child raises the options block's
// action counter and wakes a child sleeping on it: an idle child sleeps on
// that word alone (the stop, from a decoder going away, included).
TEST(DecoderRingActions, EveryRequestToTheChildRaisesTheActionCounterAndWakesIt) {
  const struct {
    const char* what;
    bool video, sound;
    std::function<void(std::unique_ptr<RingOnlyDecoder>&, share::VideoShare*, share::AudioShare*)> act;
  } cases[] = {
      {"a picture taken", true, false,
       [](auto& dec, share::VideoShare* head, share::AudioShare*) {
         head->ring[0] = 0;
         Atomic(head->slotsInUse).fetch_add(1);
         Atomic(head->framesQueued).fetch_add(1);
         dec->NextVideoFrame();
       }},
      {"sound taken", false, true,
       [](auto& dec, share::VideoShare*, share::AudioShare* ring) {
         Atomic(ring->bytesAvailable).store(100);
         std::vector<uint8_t> out(100);
         dec->GetAudioFrames(out.data(), 100);
       }},
      {"a seek", true, true, [](auto& dec, share::VideoShare*, share::AudioShare*) { dec->Seek(1000000); }},
      {"the stop", true, true, [](auto& dec, share::VideoShare*, share::AudioShare*) { dec.reset(); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto dec = std::make_unique<RingOnlyDecoder>();
    DecodeArg arg;
    arg.path = "/not/read.mp4";
    arg.videoOff = k.video ? 0 : 1;
    arg.audioOff = k.sound ? 0 : 1;
    arg.width = kW;
    arg.height = kH;
    ASSERT_EQ(dec->Init(&arg), 0);
    share::Block options = share::OpenBlock(dec->OptionsBlockName(), sizeof(share::ShareOpt));
    share::Block frames, pcm;
    if (k.video) frames = share::OpenBlock(dec->FrameBlockName(), static_cast<size_t>(share::FrameBlockSize(kSlotSize)));
    if (k.sound) pcm = share::OpenBlock(dec->PcmBlockName(), sizeof(share::AudioShare));
    ASSERT_TRUE(options);
    auto* opt = static_cast<share::ShareOpt*>(options.data);
    const int32_t before = Atomic(opt->engineActions).load();
    std::atomic<bool> asleep{false};
    std::thread child([&] {
      asleep = true;
      // Woken by the request; the limit only ends a test whose wake is missing.
      share::WaitWhileEqual(opt->engineActions, before, std::chrono::seconds(60));
    });
    while (!asleep.load()) std::this_thread::yield();
    const auto began = std::chrono::steady_clock::now();
    k.act(dec, static_cast<share::VideoShare*>(frames.data), static_cast<share::AudioShare*>(pcm.data));
    child.join();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30)) << "the child was not woken";
    EXPECT_GT(Atomic(opt->engineActions).load(), before);
    dec.reset();
    share::UnmapBlock(options);
    share::UnmapBlock(frames);
    share::UnmapBlock(pcm);
  }
}

TEST(DecoderRingRecords, LayoutSizes) {
  EXPECT_EQ(share::FrameBlockSize(320 * 240 * 4 + 16), 16 * (320 * 240 * 4 + 16) + 1216);
  EXPECT_EQ(share::FrameBytes(0, 10), -1);
  EXPECT_EQ(share::FrameBytes(40000, 10), -1);
  EXPECT_EQ(share::FrameBlockSize(share::FrameBytes(32768, 32768)), -1);  // would not fit 32 bits
}

// Slots a ring cycles through, by slot size: preview sizes keep all sixteen,
// large pictures about 30 MB of them, never fewer than four.
TEST(DecoderRingRecords, LargePicturesUseOnlyTheFirstSlots) {
  struct Case {
    int64_t slotSize;
    int slots;
    int64_t usedBytes;
  } cases[] = {
      {32, 16, 1184 + 16 * 32},
      {640 * 360 * 4 + 16, 16, 1184 + 16 * (640 * 360 * 4 + 16)},
      {1280 * 720 * 4, 8, 1184 + 8 * 1280 * 720 * 4},
      {1280 * 720 * 4 + 16, 8, 1184 + 8 * (1280 * 720 * 4 + 16)},
      {1920 * 1080 * 4 + 16, 4, 1184 + 4 * (1920 * 1080 * 4 + 16)},
      {3840 * 2160 * 4, 4, 1184 + 4 * 3840 * 2160 * 4},
      {0, 16, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(share::SlotsToUse(c.slotSize), c.slots) << c.slotSize;
    EXPECT_EQ(share::FrameBlockUsedBytes(c.slotSize), c.usedBytes) << c.slotSize;
  }
}

// A block reserves only the bytes asked for, yet has its whole size.
TEST(DecoderRingRecords, BlockReservesOnlyItsLeadingPart) {
  int32_t counter = 0;
  constexpr size_t kSize = 8 << 20, kReserve = 1 << 20;
  share::Block block = share::CreateBlock(kSize, counter, kReserve);
  ASSERT_TRUE(block);
  struct stat st {};
  ASSERT_EQ(::stat((std::string("/dev/shm/") + block.name).c_str(), &st), 0);
  EXPECT_EQ(static_cast<size_t>(st.st_size), kSize);
  EXPECT_GE(static_cast<size_t>(st.st_blocks) * 512, kReserve);
  EXPECT_LT(static_cast<size_t>(st.st_blocks) * 512, 2 * kReserve);
  share::Block opened = share::OpenBlock(block.name, kSize, kReserve / 2);
  ASSERT_TRUE(opened);
  static_cast<uint8_t*>(opened.data)[kReserve - 1] = 7;
  EXPECT_EQ(static_cast<uint8_t*>(block.data)[kReserve - 1], 7);
  ASSERT_EQ(::stat((std::string("/dev/shm/") + block.name).c_str(), &st), 0);
  EXPECT_LT(static_cast<size_t>(st.st_blocks) * 512, 2 * kReserve);  // opening populated no hole
  share::UnmapBlock(opened);
  share::ReleaseBlock(block);
}

}  // namespace
