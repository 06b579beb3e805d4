// CutEngine_GetMediaInfo: probing files through "ffdec".
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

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
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  DECODER_INFO info = Poisoned();
  EXPECT_EQ(CutEngine_GetMediaInfo(Fixture("clip.mp4").c_str(), "", &info), 0);
  EXPECT_EQ(info.m_bVideoStream, 1);
  EXPECT_STREQ(info.m_Thumbnail, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(MediaProbe, NullThumbnailPathWritesTheDefaultBitmap) {
  ::unlink("/tmp/tmp.bmp");
  DECODER_INFO info = Poisoned();
  ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("clip.mp4").c_str(), nullptr, &info), 0);
  EXPECT_STREQ(info.m_Thumbnail, "/tmp/tmp.bmp");
  EXPECT_EQ(testsupport::PictureSize("/tmp/tmp.bmp"), "320,240");
  EXPECT_EQ(testsupport::ReadFile("/tmp/tmp.bmp").substr(0, 2), "BM");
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

}  // namespace
