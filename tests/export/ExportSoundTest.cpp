// The sound of exports: sound-only outputs carry the sound of their sources at
// its level and length, whatever the source (a sound file or a video) and the
// track it lies on; sound of any channel count is mixed down, not dropped.
#include <gtest/gtest.h>

#include <cstdio>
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

}  // namespace
