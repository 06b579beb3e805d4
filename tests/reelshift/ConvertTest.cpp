// Conversions through the converter layer on real media: crop and zoom,
// display aspect, colour, joined items, the end function's one call per
// conversion, aborting, an output folder removed midway, a link at the
// output's name and an encoder that is not there.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "LayerItems.h"
#include "MediaMeasure.h"
#include "MediaProbe.h"
#include "NoVideoFiles.h"
#include "QtEvents.h"
#include "Reelshift.h"
#include "TestApplication.h"
#include "TestSupport.h"

namespace {

using reelshift::MediaItem;
using reelshifttest::ItemOf;
using reelshifttest::Mp4Options;
using testsupport::SpinUntil;
using testsupport::TempDir;

constexpr int64_t kSecond = 1000000;

std::atomic<int> g_ends{0};
void OnEnd() { g_ends.fetch_add(1); }

class ReelshiftConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ends.store(0);
    Reelshift_ConvertEndCallBack(nullptr);
  }
  void TearDown() override {
    Reelshift_Abort();
    Reelshift_Destory();
  }

  // Converts, registers the end function as the editor does, waits for it.
  bool ConvertAndWait(MediaItem* items, int count, ConvertOpts& options) {
    if (Reelshift_Convert(items, count, &options, nullptr, 0, 0, 0) != 0) return false;
    Reelshift_ConvertEndCallBack(OnEnd);
    Reelshift_ShowConvertPreview(0);
    return SpinUntil(120000, [] { return g_ends.load() > 0; });
  }

  TestApplication<QGuiApplication> app_;
  TempDir dir_;
};

struct Mean {
  double r = 0, g = 0, b = 0;
};

// Mean colour of every picture of the file, and how many pixels are more
// blue than red.
Mean MeanColour(const std::string& path, int* bluish) {
  const std::vector<uint8_t> bgra = DecodeBgra(path);
  Mean m;
  const size_t pixels = bgra.size() / 4;
  *bluish = 0;
  for (size_t i = 0; i < bgra.size(); i += 4) {
    m.b += bgra[i];
    m.g += bgra[i + 1];
    m.r += bgra[i + 2];
    if (bgra[i] > bgra[i + 2]) ++*bluish;
  }
  if (pixels > 0) m.r /= pixels, m.g /= pixels, m.b /= pixels;
  return m;
}

TEST_F(ReelshiftConvert, LeftHalfCroppedToFullShowsNoBlueAndWideAspect) {
  MediaItem item = ItemOf("halves.mp4", 0, 1 * kSecond);
  ASSERT_EQ(item.m_Info.m_Width, 320);
  item.m_cropX = 0;
  item.m_cropY = 0;
  item.m_cropW = 160;
  item.m_cropH = 240;
  item.m_ViewType = 3;  // "Full"
  const std::string out = dir_.File("left.mp4");
  ConvertOpts options = Mp4Options(out, 640, 360);
  ASSERT_TRUE(ConvertAndWait(&item, 1, options));
  EXPECT_EQ(Reelshift_GetConvertResult(), reelshift::kConvertFinished);
  // The caller's options are left as they were.
  EXPECT_EQ(options.settings.aspectNum, 1);

  const auto video = StreamsOfType(ProbeStreams(out), "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0].at("width"), "640");
  EXPECT_EQ(video[0].at("height"), "360");
  const std::string dar = video[0].count("display_aspect_ratio") ? video[0].at("display_aspect_ratio") : "";
  EXPECT_EQ(dar, "16:9");

  int bluish = 0;
  const Mean m = MeanColour(out, &bluish);
  EXPECT_EQ(bluish, 0);
  EXPECT_LT(m.b, 20);
  EXPECT_GT(m.r, 100);
  std::printf("left half: mean R %.1f G %.1f B %.1f, display aspect %s\n", m.r, m.g, m.b, dar.c_str());
}

TEST_F(ReelshiftConvert, BrightnessFiftyGivesABrighterRed) {
  double red[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    g_ends.store(0);
    MediaItem item = ItemOf("halves.mp4", 0, kSecond / 2);
    item.m_cropW = 160;
    item.m_ViewType = 3;
    item.m_brightness = i == 0 ? 0 : 50;
    const std::string out = dir_.File("bright" + std::to_string(i) + ".mp4");
    ConvertOpts options = Mp4Options(out, 320, 240);
    ASSERT_TRUE(ConvertAndWait(&item, 1, options));
    int bluish = 0;
    red[i] = MeanColour(out, &bluish).r;
  }
  std::printf("mean red: brightness 0 %.1f, brightness 50 %.1f\n", red[0], red[1]);
  EXPECT_GT(red[1], red[0] + 10) << red[0] << " " << red[1];
}

// Colour adjustments lift the picture, never the bars beside it: a 4:3
// clip in a 16:9 output keeps black pillars (columns 0-79 and 560-639 of
// 640 x 360) on every picture.
TEST_F(ReelshiftConvert, ColourAdjustmentsLeaveTheBarsBlack) {
  MediaItem item = ItemOf("red.mp4", 0, kSecond / 2);
  item.m_brightness = 50;
  item.m_Contrast = -40;
  const std::string out = dir_.File("pillars.mp4");
  ConvertOpts options = Mp4Options(out, 640, 360);
  ASSERT_TRUE(ConvertAndWait(&item, 1, options));
  const std::vector<uint8_t> frames = DecodeBgra(out);
  const size_t picture = 640u * 360 * 4;
  ASSERT_GE(frames.size(), picture);
  int lifted = 0;
  for (size_t at = 0; at + picture <= frames.size(); at += picture) {
    for (int x : {20, 620}) {
      const uint8_t* p = frames.data() + at + (180 * 640 + x) * 4;
      lifted += std::max({p[0], p[1], p[2]}) > 16;
    }
  }
  EXPECT_EQ(lifted, 0) << "bar pixels lifted";
  const uint8_t* centre = frames.data() + (180 * 640 + 320) * 4;
  EXPECT_GT(centre[1], 60) << "the picture is lifted (green 40 before)";
}

TEST_F(ReelshiftConvert, TwoItemsJoinIntoOneFiveSecondFileWithOneEnd) {
  MediaItem items[2] = {ItemOf("red.mp4", 0, 2 * kSecond), ItemOf("blue.mp4", 1 * kSecond, 4 * kSecond)};
  const std::string out = dir_.File("joined.mp4");
  ConvertOpts options = Mp4Options(out, 320, 240);
  ASSERT_EQ(Reelshift_Convert(items, 2, &options, nullptr, 0, 0, 0), 0);
  Reelshift_ConvertEndCallBack(OnEnd);
  EXPECT_EQ(Reelshift_GetDuration(), 5 * kSecond);
  ASSERT_TRUE(SpinUntil(120000, [] { return g_ends.load() > 0; }));
  testsupport::Spin(300);
  EXPECT_EQ(g_ends.load(), 1);
  EXPECT_EQ(Reelshift_GetConvertResult(), reelshift::kConvertFinished);
  const auto video = StreamsOfType(ProbeStreams(out), "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0].at("nb_read_frames"), "125");
  // Red first, then blue.
  const std::vector<uint8_t> frames = DecodeBgra(out);
  ASSERT_EQ(frames.size(), 125u * 320 * 240 * 4);
  const uint8_t* first = frames.data() + (120 * 320 + 160) * 4;
  const uint8_t* last = frames.data() + (124u * 320 * 240 + 120 * 320 + 160) * 4;
  EXPECT_GT(first[2], first[0] + 80);
  EXPECT_GT(last[0], last[2] + 80);
}

// Items made as the editor's side makes them, byte by byte at the record's
// documented places, packed one after the other from an odd address: the
// layer reads each one's file, probe record, span, crop and display aspect.
// Two seconds of halves.mp4 (red left, blue right): its left half for the
// first second, its right half from 2 s on for the next.
TEST_F(ReelshiftConvert, ItemsWrittenByteByByteAreReadAtTheirPlaces) {
  constexpr size_t kItem = 2748;
  // Bytes at the record's documented offsets, in storage aligned as any
  // caller's array of records is (a misaligned record would be the caller's
  // undefined behaviour, which the sanitizers report).
  std::vector<uint64_t> storage((2 * kItem + 7) / 8, 0);
  unsigned char* items = reinterpret_cast<unsigned char*>(storage.data());
  const std::string path = testsupport::Fixture("halves.mp4");
  reelshift::DECODER_INFO* info = nullptr;
  ASSERT_EQ(Reelshift_GetMediaInfo(path.c_str(), "", &info, 0), 0);
  auto put32 = [](unsigned char* at, int32_t v) { std::memcpy(at, &v, sizeof v); };
  auto put64 = [](unsigned char* at, int64_t v) { std::memcpy(at, &v, sizeof v); };
  const struct {
    int64_t start, end;
    int32_t cropX;
  } spans[] = {{0, kSecond, 0}, {2 * kSecond, 3 * kSecond, 160}};
  for (int i = 0; i < 2; ++i) {
    unsigned char* item = items + i * kItem;
    put32(item + 0, 2748);
    std::memcpy(item + 4, path.c_str(), path.size() + 1);
    std::memcpy(item + 1032, info, 1640);
    put64(item + 2672, spans[i].start);
    put64(item + 2680, spans[i].end);
    put32(item + 2708, spans[i].cropX);
    put32(item + 2712, 0);
    put32(item + 2716, 160);
    put32(item + 2720, 240);
    put32(item + 2724, 3);  // "Full"
  }
  const std::string out = dir_.File("bytes.mp4");
  ConvertOpts options = Mp4Options(out, 320, 240);
  ASSERT_TRUE(ConvertAndWait(reinterpret_cast<MediaItem*>(items), 2, options));
  EXPECT_EQ(Reelshift_GetConvertResult(), reelshift::kConvertFinished);
  const std::vector<uint8_t> frames = DecodeBgra(out);
  ASSERT_EQ(frames.size(), 50u * 320 * 240 * 4);
  const uint8_t* first = frames.data() + (120 * 320 + 160) * 4;
  const uint8_t* last = frames.data() + (49u * 320 * 240 + 120 * 320 + 160) * 4;
  EXPECT_GT(first[2], first[0] + 80) << "the first item's left half, red";
  EXPECT_GT(last[0], last[2] + 80) << "the second item's right half, blue";
}

// A conversion the layer refuses at its start says why, naming the file:
// still pictures of no length (a 16-bit PNG, a WebP, an 8192 x 8192 PNG)
// and a sound file whose header gives no sample size (no length either),
// each filled as the Basic editor fills a file it has not trimmed (its
// whole probed length); so does a call without items or settings.
TEST_F(ReelshiftConvert, ARefusedStartSaysWhy) {
  auto reason = [] {
    char text[2048] = {};
    Reelshift_GetConvertReason(text, sizeof text);
    return std::string(text);
  };
  for (const char* name : {"deep.png", "photo.webp", "huge.png", "no-sample-size.wav"}) {
    SCOPED_TRACE(name);
    const std::string path = testsupport::MakeNoVideoFile(dir_.path(), name);
    ASSERT_FALSE(path.empty());
    reelshift::DECODER_INFO* info = nullptr;
    ASSERT_EQ(Reelshift_GetMediaInfo(path.c_str(), "", &info, 0), 0);
    MediaItem item = reelshifttest::ItemOfFile(path, 0, info->m_Duration);
    ConvertOpts options = Mp4Options(dir_.File("refused.mp4"), 320, 240);
    ASSERT_NE(Reelshift_Convert(&item, 1, &options, nullptr, 0, 0, 0), 0);
    EXPECT_NE(reason().find(path), std::string::npos) << reason();
  }
  MediaItem item = ItemOf("red.mp4", 0, kSecond);
  ConvertOpts options = Mp4Options(dir_.File("none.mp4"), 320, 240);
  EXPECT_NE(Reelshift_Convert(nullptr, 1, &options, nullptr, 0, 0, 0), 0);
  EXPECT_FALSE(reason().empty());
  EXPECT_NE(Reelshift_Convert(&item, 1, nullptr, nullptr, 0, 0, 0), 0);
  EXPECT_FALSE(reason().empty());
  EXPECT_NE(Reelshift_Convert(&item, 0, &options, nullptr, 0, 0, 0), 0);
  EXPECT_FALSE(reason().empty());
}

TEST_F(ReelshiftConvert, AOneFrameConversionEndsExactlyOnce) {
  MediaItem item = ItemOf("red.mp4", 0, 40000);
  ConvertOpts options = Mp4Options(dir_.File("frame.mp4"), 320, 240);
  ASSERT_TRUE(ConvertAndWait(&item, 1, options));
  testsupport::Spin(500);
  EXPECT_EQ(g_ends.load(), 1);
  EXPECT_EQ(Reelshift_GetConvertResult(), reelshift::kConvertFinished);
}

TEST_F(ReelshiftConvert, AbortMidwayEndsOnceAsCancelledAndLeavesNoFile) {
  MediaItem item = ItemOf("clip.mp4", 0, 6 * kSecond);
  const std::string out = dir_.File("aborted.mp4");
  ConvertOpts options = Mp4Options(out, 1280, 720);
  ASSERT_EQ(Reelshift_Convert(&item, 1, &options, nullptr, 0, 0, 0), 0);
  Reelshift_ConvertEndCallBack(OnEnd);
  ASSERT_TRUE(SpinUntil(60000, [] { return Reelshift_GetCurrentTime() >= 1 * kSecond; }));
  Reelshift_Abort();
  ASSERT_TRUE(SpinUntil(testsupport::kHangMs, [] { return g_ends.load() > 0; }));
  testsupport::Spin(300);
  EXPECT_EQ(g_ends.load(), 1);
  EXPECT_EQ(Reelshift_GetConvertResult(), reelshift::kConvertCancelled);
  EXPECT_FALSE(testsupport::FileExists(out));
}

std::string ConvertReason() {
  char text[2048] = {};
  Reelshift_GetConvertReason(text, sizeof text);
  return text;
}

// Two files joined, the first holding 8 s where its header claims 10 hours:
// the conversion ends, incomplete, with the second file right after those
// 8 s, and says which file ended where.
TEST_F(ReelshiftConvert, ASourceShorterThanItsHeaderEndsWhereItsMediaEnds) {
  MediaItem items[2] = {ItemOf("lying.mkv", 0, 0), ItemOf("red.mp4", 0, 2 * kSecond)};
  items[0].m_MediaEndPos = items[0].m_Info.m_Duration;
  ASSERT_EQ(items[0].m_MediaEndPos, 36000 * kSecond);
  const std::string out = dir_.File("joined.mp4");
  ConvertOpts options = Mp4Options(out, 160, 120);
  ASSERT_TRUE(ConvertAndWait(items, 2, options));
  EXPECT_EQ(Reelshift_GetConvertResult(), reelshift::kConvertIncomplete);
  EXPECT_EQ(ConvertReason().rfind("The media of " + testsupport::Fixture("lying.mkv") + " ends at 8.0", 0), 0u)
      << ConvertReason();
  const auto video = StreamsOfType(ProbeStreams(out), "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_NEAR(std::stoi(video[0].at("nb_read_frames")), 250, 2);
}

// A source deleted before its conversion: failed, the cause said, no file.
TEST_F(ReelshiftConvert, AFailedConversionSaysWhyAndLeavesNoFile) {
  const std::string clip = dir_.File("gone.mp4");
  ASSERT_EQ(testsupport::Run({"cp", testsupport::Fixture("red.mp4"), clip}).status, 0);
  MediaItem item = ItemOf("red.mp4", 0, 2 * kSecond);
  std::snprintf(item.m_FileName, sizeof item.m_FileName, "%s", clip.c_str());
  ASSERT_EQ(std::remove(clip.c_str()), 0);
  const std::string out = dir_.File("failed.mp4");
  ConvertOpts options = Mp4Options(out, 160, 120);
  ASSERT_TRUE(ConvertAndWait(&item, 1, options));
  EXPECT_NE(Reelshift_GetConvertResult() & 0x100, 0) << Reelshift_GetConvertResult();
  EXPECT_EQ(ConvertReason(), clip + " is missing: No such file or directory");
  EXPECT_FALSE(testsupport::FileExists(out));
}

// The output's folder removed while the conversion writes into it (its
// encoder held still meanwhile, so that the conversion cannot end first):
// failed, the folder named, never told as finished.
TEST_F(ReelshiftConvert, AnOutputFolderRemovedMidwayFailsNamingIt) {
  MediaItem item = ItemOf("clip.mp4", 0, 6 * kSecond);
  const std::string folder = dir_.File("outputs");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string out = folder + "/lost.mp4";
  ConvertOpts options = Mp4Options(out, 640, 360);
  ASSERT_EQ(Reelshift_Convert(&item, 1, &options, nullptr, 0, 0, 0), 0);
  Reelshift_ConvertEndCallBack(OnEnd);
  const std::vector<pid_t> encoders = testsupport::ChildrenNamed("ffenc");
  ASSERT_EQ(encoders.size(), 1u);
  ASSERT_EQ(::kill(encoders[0], SIGSTOP), 0);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(::kill(encoders[0], SIGCONT), 0);
  ASSERT_TRUE(SpinUntil(120000, [] { return g_ends.load() > 0; }));
  EXPECT_NE(Reelshift_GetConvertResult() & 0x100, 0) << Reelshift_GetConvertResult();
  EXPECT_EQ(ConvertReason(), "The folder " + folder + " was removed or renamed: " + out + " is lost");
}

// A link at the output's name, also one that leads nowhere, is never written
// through: the conversion is refused at its start naming the name, and
// nothing is made where the link leads.
TEST_F(ReelshiftConvert, ALinkAtTheOutputsNameIsNeverWrittenThrough) {
  MediaItem item = ItemOf("red.mp4", 0, kSecond);
  const std::string out = dir_.File("link.mp4");
  const std::string target = dir_.File("elsewhere.mp4");
  ASSERT_EQ(::symlink(target.c_str(), out.c_str()), 0);
  ConvertOpts options = Mp4Options(out, 320, 240);
  EXPECT_NE(Reelshift_Convert(&item, 1, &options, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(ConvertReason(), out + " already exists (a file or a link, perhaps another export's or conversion's): "
                                   "nothing is written over it");
  EXPECT_FALSE(testsupport::FileExists(target)) << "written through the link";
  std::error_code ignored;
  EXPECT_TRUE(std::filesystem::is_symlink(out, ignored));
}

TEST_F(ReelshiftConvert, AnAbsentEncoderFailsWithoutAnEnd) {
  MediaItem item = ItemOf("red.mp4", 0, kSecond);
  ConvertOpts options = Mp4Options(dir_.File("none.mp4"), 320, 240);
  std::snprintf(options.settings.videoCodec, sizeof options.settings.videoCodec, "no_such_encoder");
  EXPECT_NE(Reelshift_Convert(&item, 1, &options, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(ConvertReason(), "The encoder could not open " + dir_.File("none.mp4") + " with the export's settings");
  Reelshift_ConvertEndCallBack(OnEnd);
  testsupport::Spin(500);
  EXPECT_EQ(g_ends.load(), 0);
}

// A sound-only option block, as the Basic editor fills it for an audio
// profile, with the picture of each item turned off: the output has the
// sound of the source, at its level and length.
TEST_F(ReelshiftConvert, SoundOnlyConversionsKeepTheSoundsLevelAndLength) {
  const std::string tone = "sine=frequency=440:sample_rate=44100:duration=3.5,volume=4";
  ASSERT_TRUE(testsupport::MakeMedia({"-f", "lavfi", "-i", tone, "-c:a", "flac", dir_.File("tone.flac")}));
  ASSERT_TRUE(testsupport::MakeMedia({"-f", "lavfi", "-i", "testsrc2=size=160x96:rate=25:duration=3.5", "-f",
                                      "lavfi", "-i", tone, "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                      "-b:a", "192k", "-shortest", dir_.File("clip.mp4")}));
  struct Case {
    const char* source;
    const char* format;
    const char* codec;
  } cases[] = {{"tone.flac", "mp3", "libmp3lame"}, {"tone.flac", "wav", "pcm_s16le"}, {"clip.mp4", "flac", "flac"},
               {"clip.mp4", "adts", "aac"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " to " + c.format);
    g_ends.store(0);
    MediaItem item = reelshifttest::ItemOfFile(dir_.File(c.source), 0, 0);
    item.m_MediaEndPos = item.m_Info.m_Duration;
    item.m_VideoDisable = 1;
    const std::string out = dir_.File(std::string(c.source) + "." + c.format);
    ConvertOpts options = testsupport::SoundOnlyOptions(out, c.format, c.codec);
    ASSERT_TRUE(ConvertAndWait(&item, 1, options));
    EXPECT_EQ(Reelshift_GetConvertResult(), reelshift::kConvertFinished);
    const testsupport::SoundMeasure source = testsupport::MeasureSound(dir_.File(c.source));
    const testsupport::SoundMeasure written = testsupport::MeasureSound(out);
    ASSERT_TRUE(written.readable);
    std::printf("%s -> %s: %.3f s at %.1f dB (source %.3f s at %.1f dB)\n", c.source, c.format, written.seconds,
                written.rmsDb, source.seconds, source.rmsDb);
    EXPECT_NEAR(written.rmsDb, source.rmsDb, 1.0);
    EXPECT_NEAR(written.seconds, static_cast<double>(item.m_Info.m_Duration) / 1e6, 0.05);
  }
}

// A sound file converted with a video profile, as the Basic editor asks for it
// (the picture left on): black pictures as long as the sound, with the sound.
TEST_F(ReelshiftConvert, ASoundFileWithAVideoProfileGetsBlackPictures) {
  ASSERT_TRUE(testsupport::MakeMedia({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2.5,volume=4",
                                      "-c:a", "flac", dir_.File("tone.flac")}));
  MediaItem item = reelshifttest::ItemOfFile(dir_.File("tone.flac"), 0, 0);
  ASSERT_EQ(item.m_Info.m_bVideoStream, 0);
  item.m_MediaEndPos = item.m_Info.m_Duration;
  const std::string out = dir_.File("tone.mp4");
  ConvertOpts options = Mp4Options(out, 640, 360);
  ASSERT_TRUE(ConvertAndWait(&item, 1, options));
  EXPECT_EQ(Reelshift_GetConvertResult(), reelshift::kConvertFinished);

  const auto video = StreamsOfType(ProbeStreams(out), "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0].at("nb_read_frames"), "63");  // 2.5 s at 25 frames a second
  int bright = 0;
  EXPECT_TRUE(testsupport::ForEachPicture(out, [&](double, const uint8_t* bgra, int width, int height) {
    for (int i = 0; i < width * height; ++i) bright += bgra[i * 4] > 32 || bgra[i * 4 + 1] > 32 || bgra[i * 4 + 2] > 32;
  }));
  EXPECT_EQ(bright, 0);
  const testsupport::SoundMeasure written = testsupport::MeasureSound(out);
  EXPECT_NEAR(written.rmsDb, testsupport::MeasureSound(dir_.File("tone.flac")).rmsDb, 1.0);
  EXPECT_NEAR(written.seconds, 2.5, 0.05);
}

TEST_F(ReelshiftConvert, BadInputIsRefused) {
  MediaItem item = ItemOf("red.mp4", 0, kSecond);
  ConvertOpts options = Mp4Options(dir_.File("x.mp4"), 320, 240);
  EXPECT_EQ(Reelshift_Convert(nullptr, 1, &options, nullptr, 0, 0, 0), -1);
  EXPECT_EQ(Reelshift_Convert(&item, 0, &options, nullptr, 0, 0, 0), -1);
  EXPECT_EQ(Reelshift_Convert(&item, 1, nullptr, nullptr, 0, 0, 0), -1);
  MediaItem empty = item;
  empty.m_MediaEndPos = empty.m_MediaStartPos;  // no span
  EXPECT_EQ(Reelshift_Convert(&empty, 1, &options, nullptr, 0, 0, 0), -1);
  MediaItem unterminated = item;
  std::memset(unterminated.m_FileName, 'a', sizeof unterminated.m_FileName);
  EXPECT_EQ(Reelshift_Convert(&unterminated, 1, &options, nullptr, 0, 0, 0), -1);
  Reelshift_ConvertEndCallBack(OnEnd);
  testsupport::Spin(200);
  EXPECT_EQ(g_ends.load(), 0);
  EXPECT_EQ(Reelshift_GetDuration(), 0);
}

}  // namespace
