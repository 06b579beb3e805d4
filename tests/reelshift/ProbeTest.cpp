// Probing through the converter layer on real media: the values equal the
// edit engine's own probe, and the thumbnail rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Reelshift.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Fixture;
using testsupport::TempDir;

struct ProbeCase {
  std::string file;  // a fixture, or a path when it starts with "/"
  int audioFlag;
  int result;
  bool picture;
  int audioStreams;
};

TEST(ReelshiftProbe, ValuesEqualTheEngineProbe) {
  TempDir dir;
  std::string text = dir.File("notes.txt");
  ASSERT_EQ(testsupport::Run({"sh", "-c", "echo plain text > '" + text + "'"}).status, 0);
  const ProbeCase cases[] = {
      {"clip.mp4", 0, 0, true, 1},   // picture and sound
      {"tone.mp3", 1, 0, false, 1},  // sound only
      {"silent.mp4", 0, 0, true, 0},
      {text, 0, -1, false, 0},
      {dir.File("missing.mp4"), 0, -1, false, 0},
  };
  for (const ProbeCase& c : cases) {
    const std::string path = c.file[0] == '/' ? c.file : Fixture(c.file);
    reelshift::DECODER_INFO* info = nullptr;
    ASSERT_EQ(Reelshift_GetMediaInfo(path.c_str(), "", &info, c.audioFlag), c.result) << c.file;
    if (c.result != 0) {
      EXPECT_EQ(info, nullptr) << c.file;
      continue;
    }
    ASSERT_NE(info, nullptr);
    ::DECODER_INFO engine{};
    ASSERT_EQ(CutEngine_GetMediaInfo(path.c_str(), "", &engine), 0);
    EXPECT_EQ(info->m_bVideoStream > 0, c.picture) << c.file;
    EXPECT_EQ(info->m_AudioSteamCnt, c.audioStreams) << c.file;
    EXPECT_EQ(info->m_Duration, engine.m_Duration) << c.file;
    EXPECT_EQ(info->m_Seekable, engine.m_Seekable);
    EXPECT_EQ(info->m_bVideoStream, engine.m_bVideoStream);
    EXPECT_EQ(info->m_Width, engine.m_Width);
    EXPECT_EQ(info->m_Height, engine.m_Height);
    EXPECT_EQ(info->m_FrameRateNum, engine.m_FrameRateNum);
    EXPECT_EQ(info->m_FrameRateDen, engine.m_FrameRateDen);
    EXPECT_EQ(info->m_defaultAudioStream, engine.m_defaultAudioStream);
    EXPECT_EQ(std::memcmp(info->m_AudioStreamInfo, engine.m_AudioStreamInfo, sizeof engine.m_AudioStreamInfo), 0);
    EXPECT_EQ(info->m_Can_Deinterlace, 0);
  }
}

// The record the probe hands out, read byte by byte at the places the
// editors read it (the layer builds it from the engine's record, whose
// fields lie elsewhere): clip.mp4 is 6 s of 320 x 240 pictures at 25 a
// second with one 44.1 kHz sound stream.
TEST(ReelshiftProbe, TheRecordHoldsEachValueAtItsPlace) {
  reelshift::DECODER_INFO* info = nullptr;
  ASSERT_EQ(Reelshift_GetMediaInfo(Fixture("clip.mp4").c_str(), "", &info, 0), 0);
  ASSERT_NE(info, nullptr);
  const auto* bytes = reinterpret_cast<const unsigned char*>(info);
  auto int32At = [&](size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
  };
  int64_t duration = 0;
  std::memcpy(&duration, bytes, sizeof duration);
  EXPECT_NEAR(static_cast<double>(duration), 6e6, 1e5);
  EXPECT_EQ(int32At(12), 0) << "deinterlace";
  EXPECT_GT(int32At(16), 0) << "a picture";
  EXPECT_EQ(int32At(24), 320);
  EXPECT_EQ(int32At(28), 240);
  EXPECT_EQ(static_cast<double>(int32At(40)) / int32At(44), 25.0);
  EXPECT_EQ(int32At(52), 1) << "sound streams";
  // The first sound stream's entry, 56 bytes from offset 56: its name, id,
  // usable flag, format, rate and channels.
  EXPECT_EQ(int32At(56 + 36), 1) << "usable";
  EXPECT_EQ(int32At(56 + 44), 44100);
  EXPECT_EQ(int32At(56 + 48), 1) << "channels";
  EXPECT_EQ(int32At(56 + 56 + 36), 0) << "no second stream";
}

TEST(ReelshiftProbe, ThumbnailRules) {
  TempDir dir;
  const std::string inFolder = dir.File("thumb.bmp");
  const std::string deep = dir.File("a/b/c.bmp");  // folders that are not there
  const std::string tooLong = dir.File(std::string(1100, 'x') + ".bmp");
  const struct {
    const char* thumbnail;
    int audioFlag;
    const char* fixture;
    bool written;
  } cases[] = {
      {inFolder.c_str(), 0, "clip.mp4", true},
      {deep.c_str(), 0, "clip.mp4", false},
      {tooLong.c_str(), 0, "clip.mp4", false},
      {nullptr, 0, "clip.mp4", false},
      {"", 0, "clip.mp4", false},
      {inFolder.c_str(), 1, "tone.mp3", false},
  };
  for (const auto& c : cases) {
    std::remove(inFolder.c_str());
    reelshift::DECODER_INFO* info = nullptr;
    EXPECT_EQ(Reelshift_GetMediaInfo(Fixture(c.fixture).c_str(), c.thumbnail, &info, c.audioFlag), 0)
        << (c.thumbnail ? c.thumbnail : "null");
    EXPECT_NE(info, nullptr);
    if (c.thumbnail != nullptr) {
      EXPECT_EQ(testsupport::FileExists(c.thumbnail), c.written) << c.thumbnail;
    }
  }
  EXPECT_FALSE(testsupport::FileExists(dir.File("a")));
}

TEST(ReelshiftProbe, EmptyOrNullPathFailsWithoutTouchingTheOutput) {
  reelshift::DECODER_INFO* info = nullptr;
  EXPECT_EQ(Reelshift_GetMediaInfo(nullptr, "", &info, 0), -1);
  EXPECT_EQ(Reelshift_GetMediaInfo("", "", &info, 0), -1);
  EXPECT_EQ(info, nullptr);
  // No output pointer: the probe still runs and says how it went.
  EXPECT_EQ(Reelshift_GetMediaInfo(Fixture("clip.mp4").c_str(), "", nullptr, 0), 0);
}

TEST(ReelshiftProbe, TheRecordIsKeptUntilTheNextProbe) {
  reelshift::DECODER_INFO* first = nullptr;
  ASSERT_EQ(Reelshift_GetMediaInfo(Fixture("clip.mp4").c_str(), "", &first, 0), 0);
  const int64_t clipLength = first->m_Duration;
  reelshift::DECODER_INFO* second = nullptr;
  ASSERT_EQ(Reelshift_GetMediaInfo(Fixture("tone.mp3").c_str(), "", &second, 1), 0);
  EXPECT_EQ(first, second);  // the layer's one record
  EXPECT_NE(second->m_Duration, clipLength);
  // A failed probe leaves it as it was.
  EXPECT_EQ(Reelshift_GetMediaInfo("/nonexistent/file.mp4", "", &second, 0), -1);
  EXPECT_EQ(first->m_Duration, second->m_Duration);
}

}  // namespace
