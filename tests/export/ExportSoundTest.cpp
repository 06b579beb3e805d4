// The sound of exports: sound-only outputs carry the sound of their sources at
// its level and length, whatever the source (a sound file or a video) and the
// track it lies on; sound of any channel count is mixed down, not dropped.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "MediaMeasure.h"
#include "MediaProbe.h"
#include "TestSupport.h"
#include "XDebug.h"

namespace {

using testsupport::AddProbedMedia;
using testsupport::ExportAndWait;
using testsupport::MakeMedia;
using testsupport::MeasureSound;
using testsupport::SoundMeasure;

class ExportSound : public testsupport::EngineExportTest {};

// 5.04 s of a 440 Hz tone at half of full scale (-9 dB RMS), as a sound file
// and under 160 x 96 pictures.
constexpr const char* kToneSeconds = "5.04";
const std::string kTone = "sine=frequency=440:sample_rate=44100:duration=5.04,volume=4";

struct SoundOnlyProfile {
  const char* format;
  const char* codec;
  const char* extension;
};
// The sound-only output profiles of both editors.
constexpr SoundOnlyProfile kProfiles[] = {
    {"mp3", "libmp3lame", "mp3"}, {"adts", "aac", "aac"}, {"wav", "pcm_s16le", "wav"}, {"flac", "flac", "flac"}};

struct SoundSource {
  const char* name;
  int line;  // the Basic editor puts every file on the main line, the Pro editor sound on the sound line
};
constexpr SoundSource kSources[] = {{"tone.flac", 0}, {"tone.flac", 2}, {"clip.mp4", 0}};

TEST_F(ExportSound, SoundOnlyOutputsCarryTheSourcesSoundAtItsLevelAndLength) {
  ASSERT_TRUE(MakeMedia({"-f", "lavfi", "-i", kTone, "-c:a", "flac", dir_.File("tone.flac")}));
  ASSERT_TRUE(MakeMedia({"-f", "lavfi", "-i", "testsrc2=size=160x96:rate=25:duration=5.04", "-f", "lavfi", "-i", kTone,
                         "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", "-shortest",
                         dir_.File("clip.mp4")}));
  for (const SoundSource& source : kSources) {
    const SoundMeasure original = MeasureSound(dir_.File(source.name));
    ASSERT_TRUE(original.readable) << source.name;
    for (const SoundOnlyProfile& profile : kProfiles) {
      SCOPED_TRACE(std::string(source.name) + " on line " + std::to_string(source.line) + " to " + profile.format);
      CutEngineDestory();
      DECODER_INFO info{};
      const int id = AddProbedMedia(dir_.File(source.name), source.line, 0, 0, &info);
      ASSERT_GT(id, 0);
      ASSERT_EQ(CutEngine_SetAudio(id, 100, 0, 0, 0), 0);  // the Pro editor's default
      const std::string out =
          dir_.File(std::string("out-") + std::to_string(source.line) + "-" + source.name + "." + profile.extension);
      ConvertOpts options = testsupport::SoundOnlyOptions(out, profile.format, profile.codec);
      EXPECT_EQ(ExportAndWait(options), CUTENGINE_CONVERT_FINISHED);

      const SoundMeasure written = MeasureSound(out);
      ASSERT_TRUE(written.readable);
      std::printf("%s line %d -> %s: %.3f s, RMS %.1f dB (source %.3f s, %.1f dB)\n", source.name, source.line,
                  profile.format, written.seconds, written.rmsDb, original.seconds, original.rmsDb);
      EXPECT_NEAR(written.rmsDb, original.rmsDb, 1.0);
      // As long as the timeline: the length of the source.
      EXPECT_NEAR(written.seconds, static_cast<double>(info.m_Duration) / 1e6, 0.05);
      EXPECT_NEAR(written.seconds, std::stod(kToneSeconds), 0.05);
    }
  }
}

// A WAV of `channels` channels without a standard layout (their order
// unknown), each carrying the tone when `everyChannel`, else only the last.
bool MakeChannels(const std::string& path, int channels, bool everyChannel) {
  std::vector<std::string> args;
  for (int c = 0; c < channels; ++c) {
    const bool tone = everyChannel || c == channels - 1;
    args.insert(args.end(), {"-f", "lavfi", "-i",
                             tone ? "sine=frequency=440:sample_rate=44100:duration=2,volume=4"
                                  : "anullsrc=sample_rate=44100:channel_layout=mono:duration=2"});
  }
  const std::string raw = path + ".raw";
  args.insert(args.end(), {"-filter_complex", "amerge=inputs=" + std::to_string(channels), "-f", "s16le", raw});
  return MakeMedia(args) && MakeMedia({"-f", "s16le", "-ac", std::to_string(channels), "-ar", "44100", "-i", raw,
                                       "-c:a", "pcm_s16le", path});
}

// Sound of any channel count is mixed down to the output's two channels:
// none of it is dropped as silence.
TEST_F(ExportSound, AnyChannelCountIsMixedDown) {
  struct Case {
    int channels;
    bool everyChannel;
    double atLeastDb;  // the written level, at least
  } cases[] = {{6, true, -15}, {9, true, -15}, {16, true, -15}, {32, true, -15}, {9, false, -40}, {32, false, -40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + (c.everyChannel ? " channels" : " channels, the last one sounding"));
    CutEngineDestory();
    const std::string source = dir_.File("ch" + std::to_string(c.channels) + (c.everyChannel ? "all" : "last") + ".wav");
    ASSERT_TRUE(MakeChannels(source, c.channels, c.everyChannel));
    ASSERT_EQ(MeasureSound(source).channels, c.channels);
    const int id = AddProbedMedia(source, 2);
    ASSERT_GT(id, 0);
    ASSERT_EQ(CutEngine_SetAudio(id, 100, 0, 0, 0), 0);
    const std::string out = source + ".out.wav";
    ConvertOpts options = testsupport::SoundOnlyOptions(out, "wav", "pcm_s16le");
    EXPECT_EQ(ExportAndWait(options), CUTENGINE_CONVERT_FINISHED);
    const SoundMeasure written = MeasureSound(out);
    ASSERT_TRUE(written.readable);
    std::printf("%d channels (%s): %.1f dB RMS, %.2f s\n", c.channels, c.everyChannel ? "all" : "last",
                written.rmsDb, written.seconds);
    EXPECT_EQ(written.channels, 2);
    EXPECT_GT(written.rmsDb, c.atLeastDb);
    EXPECT_LT(written.peakDb, 0.0);  // no clipping from the sum
    EXPECT_NEAR(written.seconds, 2.0, 0.05);
  }
}

// Sound the decoder cannot convert at all (more channels than the sound
// library takes) fails the export, and the log says which file and why,
// rather than an export of silence reported as finished.
TEST_F(ExportSound, SoundThatCannotBeUsedFailsTheExportSayingWhy) {
  const std::string raw = dir_.File("72.raw");
  { std::ofstream(raw, std::ios::binary) << std::string(72 * 2 * 44100, '\0'); }
  const std::string source = dir_.File("72 channels.wav");
  ASSERT_TRUE(MakeMedia({"-f", "s16le", "-ac", "72", "-ar", "44100", "-i", raw, "-c:a", "pcm_s16le", source}));
  ASSERT_GT(AddProbedMedia(source, 2), 0);
  ConvertOpts options = testsupport::SoundOnlyOptions(dir_.File("out.wav"), "wav", "pcm_s16le");
  const int end = ExportAndWait(options);
  EXPECT_EQ(end & CUTENGINE_CONVERT_FAILED, CUTENGINE_CONVERT_FAILED) << end;
  const std::string log = testsupport::ReadFile("/proc/self/fd/" + std::to_string(GetLogFileHandle()));
  EXPECT_NE(log.find("cannot convert the sound of " + source + " (72 channels"), std::string::npos) << log;
}

}  // namespace
