// CutEngine_GetMediaInfo: probing files through "ffdec".
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TempPath.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Fixture;
using testsupport::TempDir;

DECODER_INFO Poisoned() {
  DECODER_INFO info;
  std::memset(&info, 0x5a, sizeof info);
  return info;
}

TEST(MediaProbe, ClipWithSoundIsDescribedAndGetsAThumbnailOfEachFormat) {
  TempDir dir;
  for (const char* name : {"thumb.png", "thumb.bmp", "thumb.jpg"}) {
    SCOPED_TRACE(name);
    const std::string thumbnail = dir.File(name);
    DECODER_INFO info = Poisoned();
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("clip.mp4").c_str(), thumbnail.c_str(), &info), 0);
    EXPECT_NEAR(static_cast<double>(info.m_Duration), 6e6, 50e3);
    EXPECT_EQ(info.m_bVideoStream, 1);
    EXPECT_EQ(info.m_Width, 320);
    EXPECT_EQ(info.m_Height, 240);
    ASSERT_GT(info.m_FrameRateDen, 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(info.m_FrameRateNum) / info.m_FrameRateDen, 25.0);
    ASSERT_EQ(info.m_AudioSteamCnt, 1);
    EXPECT_EQ(info.m_defaultAudioStream, 0);
    const AudioStremInfo& sound = info.m_AudioStreamInfo[0];
    EXPECT_EQ(sound.m_bAudioStream, 1);
    EXPECT_EQ(sound.m_SampleRate, 44100);
    EXPECT_EQ(sound.m_nChannel, 1);
    EXPECT_GT(sound.m_BitsPerSample, 0);
    EXPECT_STREQ(info.m_Thumbnail, thumbnail.c_str());
    EXPECT_EQ(testsupport::PictureSize(thumbnail), "320,240");
  }
}

// The 32-bit pixels of a picture file as BGRA, read by the ffmpeg tool.
std::string BgraPixels(const std::string& path) {
  return testsupport::Run({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgra", "-"})
      .output;
}

// The frame of clip.bgra (every picture of clip.mp4 in order) nearest to
// `picture` by the summed difference of its bytes; -1 when none compares.
int NearestReferenceFrame(const std::string& picture, const std::string& frames) {
  if (picture.empty() || frames.size() % picture.size() != 0) return -1;
  int best = -1;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (size_t at = 0, index = 0; at < frames.size(); at += picture.size(), ++index) {
    long long distance = 0;
    for (size_t i = 0; i < picture.size(); ++i)
      distance += std::abs(static_cast<int>(static_cast<unsigned char>(picture[i])) -
                           static_cast<int>(static_cast<unsigned char>(frames[at + i])));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(index);
    }
  }
  return best;
}

// The frame number numbered.mp4 carries in the colour of a BGRA picture's
// middle pixel (red: N mod 16 in steps of 16, green: N div 16 in steps of 32).
int NumberedFrame(const std::string& picture, int width, int height) {
  if (picture.size() != static_cast<size_t>(width) * height * 4) return -1;
  const size_t middle = (static_cast<size_t>(height / 2) * width + width / 2) * 4;
  const int green = static_cast<unsigned char>(picture[middle + 1]);
  const int red = static_cast<unsigned char>(picture[middle + 2]);
  return red / 16 + 16 * (green / 32);
}

// The thumbnail is the last picture at or before 3 s, or at the middle of a
// file no longer than that; the frame chosen does not depend on how the
// picture is decoded (B-frames in clip.mp4, none in numbered.mp4).
TEST(MediaProbe, ThumbnailIsThePictureShownAtThreeSecondsOrTheMiddle) {
  TempDir dir;
  {
    SCOPED_TRACE("clip.mp4, 6 s");
    const std::string frames = testsupport::ReadFile(Fixture("clip.bgra"));
    ASSERT_EQ(frames.size(), size_t{150} * 320 * 240 * 4);
    DECODER_INFO info = Poisoned();
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("clip.mp4").c_str(), dir.File("clip.png").c_str(), &info), 0);
    EXPECT_EQ(NearestReferenceFrame(BgraPixels(dir.File("clip.png")), frames), 75);
  }
  {
    SCOPED_TRACE("numbered.mp4, 3 s");
    DECODER_INFO info = Poisoned();
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("numbered.mp4").c_str(), dir.File("numbered.png").c_str(), &info), 0);
    EXPECT_EQ(NumberedFrame(BgraPixels(dir.File("numbered.png")), 320, 240), 37);  // 1.48 s
  }
}

TEST(MediaProbe, DescribesFilesWithAndWithoutPicturesOrSound) {
  struct Case {
    const char* fixture;
    int video;
    int width, height;
    int soundStreams;
    double seconds;  // < 0: not checked
  };
  const Case cases[] = {
      {"silent.mp4", 1, 320, 240, 0, 6.0},
      {"tone.m4a", 0, 0, 0, 1, 4.0},
      {"tone.wav", 0, 0, 0, 1, 4.0},
      {"picture.png", 1, 160, 120, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TempDir dir;
    const std::string thumbnail = dir.File("t.png");
    DECODER_INFO info = Poisoned();
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture(c.fixture).c_str(), thumbnail.c_str(), &info), 0);
    EXPECT_EQ(info.m_bVideoStream, c.video);
    if (c.video) {
      EXPECT_EQ(info.m_Width, c.width);
      EXPECT_EQ(info.m_Height, c.height);
    }
    EXPECT_EQ(info.m_AudioSteamCnt, c.soundStreams);
    if (c.seconds >= 0) {
      EXPECT_NEAR(static_cast<double>(info.m_Duration), c.seconds * 1e6, 60e3);
    }
    // A file without pictures gets no thumbnail, and that is no failure.
    EXPECT_EQ(testsupport::FileExists(thumbnail), c.video == 1);
  }
}

TEST(MediaProbe, EmptyThumbnailPathWritesNothing) {
  TempDir dir;
  testsupport::ScopedWorkingFolder inside(dir.path());
  ASSERT_TRUE(inside.changed());
  DECODER_INFO info = Poisoned();
  EXPECT_EQ(CutEngine_GetMediaInfo(Fixture("clip.mp4").c_str(), "", &info), 0);
  EXPECT_EQ(info.m_bVideoStream, 1);
  EXPECT_STREQ(info.m_Thumbnail, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The thumbnail takes the place of whatever had its name (an older
// thumbnail, a link planted there, whose target stays as it was) and leaves
// nothing else in its folder.
TEST(MediaProbe, TheThumbnailReplacesWhatHadItsName) {
  TempDir dir;
  const std::string victim = dir.File("victim.txt");
  {
    FILE* f = std::fopen(victim.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("someone else's", f);
    std::fclose(f);
  }
  const std::string thumbnail = dir.File("t.png");
  ASSERT_EQ(::symlink(victim.c_str(), thumbnail.c_str()), 0);
  for (const char* fixture : {"clip.mp4", "numbered.mp4"}) {
    DECODER_INFO info = Poisoned();
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture(fixture).c_str(), thumbnail.c_str(), &info), 0) << fixture;
    struct stat st {};
    ASSERT_EQ(::lstat(thumbnail.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(testsupport::PictureSize(thumbnail), "320,240");
  }
  EXPECT_EQ(testsupport::ReadFile(victim), "someone else's");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"t.png", "victim.txt"}));
}

TEST(MediaProbe, NullThumbnailPathWritesTheDefaultBitmap) {
  const std::string bitmap = FixedTempPath("/tmp/tmp.bmp");
  ::unlink(bitmap.c_str());
  DECODER_INFO info = Poisoned();
  ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("clip.mp4").c_str(), nullptr, &info), 0);
  EXPECT_STREQ(info.m_Thumbnail, bitmap.c_str());
  EXPECT_EQ(testsupport::PictureSize(bitmap), "320,240");
  EXPECT_EQ(testsupport::ReadFile(bitmap).substr(0, 2), "BM");
}

TEST(MediaProbe, BrokenOrForeignInputFailsAndLeavesTheRecordAlone) {
  TempDir dir;
  const std::string clip = Fixture("clip.mp4");
  const std::string inputs[] = {
      Fixture("text.mp4"),
      Fixture("truncated.mp4"),
      dir.File("missing.mp4"),
      // Protocol names are file names here: nothing but the local file opens.
      "concat:" + clip + "|" + clip,
      "subfile,,start,0,end,0,,:" + clip,
      std::string(2000, 'a'),
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.substr(0, 80));
    DECODER_INFO info = Poisoned();
    EXPECT_EQ(CutEngine_GetMediaInfo(input.c_str(), dir.File("t.png").c_str(), &info), -1);
    DECODER_INFO untouched = Poisoned();
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
  }
  DECODER_INFO info;
  EXPECT_EQ(CutEngine_GetMediaInfo(nullptr, nullptr, &info), -1);
  EXPECT_EQ(CutEngine_GetMediaInfo(clip.c_str(), nullptr, nullptr), -1);
  EXPECT_FALSE(testsupport::FileExists(dir.File("t.png")));
}

TEST(MediaProbe, LeavesNoChildAndNoSharedBlock) {
  DECODER_INFO info;
  ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("clip.mp4").c_str(), "", &info), 0);
  ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("text.mp4").c_str(), "", &info), -1);
  EXPECT_TRUE(testsupport::ChildrenNamed("ffdec").empty());
  EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
}

// The editor probes the files of a project on worker threads, several at
// once: each probe describes its own file, writes its own thumbnail and
// leaves nothing behind.
TEST(MediaProbe, ProbesFromManyThreadsAtOnceEachDescribeTheirOwnFile) {
  TempDir dir;
  struct Case {
    const char* fixture;
    int width;  // 0: no pictures, so no thumbnail
    int soundStreams;
  };
  const Case cases[] = {{"clip.mp4", 320, 1}, {"silent.mp4", 320, 0}, {"tone.wav", 0, 1}, {"tone.m4a", 0, 1}};
  constexpr int kThreads = 12;
  struct Outcome {
    int result = -2;
    DECODER_INFO info{};
  };
  std::vector<Outcome> outcomes(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      const Case& c = cases[i % std::size(cases)];
      const std::string thumbnail = dir.File("t" + std::to_string(i) + ".bmp");
      outcomes[i].result = CutEngine_GetMediaInfo(Fixture(c.fixture).c_str(), thumbnail.c_str(), &outcomes[i].info);
    });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    const Case& c = cases[i % std::size(cases)];
    SCOPED_TRACE(std::to_string(i) + " " + c.fixture);
    ASSERT_EQ(outcomes[i].result, 0);
    EXPECT_EQ(outcomes[i].info.m_Width, c.width);
    EXPECT_EQ(outcomes[i].info.m_AudioSteamCnt, c.soundStreams);
    const std::string thumbnail = dir.File("t" + std::to_string(i) + ".bmp");
    EXPECT_STREQ(outcomes[i].info.m_Thumbnail, thumbnail.c_str());
    EXPECT_EQ(testsupport::FileExists(thumbnail), c.width > 0);
    if (c.width > 0) {
      EXPECT_EQ(testsupport::PictureSize(thumbnail), "320,240");
    }
  }
  EXPECT_TRUE(testsupport::ChildrenNamed("ffdec").empty());
  EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
}

}  // namespace
