// Sound and pictures of exports stay together: a source that flashes white
// and clicks at the same moments keeps each click within a quarter frame of
// its flash in every output format of the editors' profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "MediaMeasure.h"
#include "TestSupport.h"

namespace {

// Four seconds at 25 frames a second: frame 10 of every second is white, and
// a 10 ms click of 1 kHz starts with it (0.4, 1.4, 2.4 and 3.4 s), encoded
// with `codecs` into `path`.
bool MakeFlashesAndClicks(const std::string& path, int width, int height, const std::vector<std::string>& codecs) {
  std::vector<std::string> args{
      "-f", "lavfi", "-i",
      "nullsrc=size=" + std::to_string(width) + "x" + std::to_string(height) +
          ":rate=25:duration=4,format=gray,geq=lum='if(eq(mod(N,25),10),255,16)'",
      "-f", "lavfi", "-i",
      "aevalsrc='if(lt(mod(t+0.6,1),0.01),0.8*sin(2*PI*1000*t),0)':sample_rate=48000:duration=4", "-ac", "2"};
  args.insert(args.end(), codecs.begin(), codecs.end());
  args.push_back(path);
  return testsupport::MakeMedia(args);
}

// Each click's offset from the flash nearest to it, in seconds (positive:
// the sound is late).
std::vector<double> ClickOffsets(const std::string& path) {
  const std::vector<double> flashes = testsupport::FlashTimes(path);
  std::vector<double> offsets;
  for (double click : testsupport::ClickTimes(path)) {
    double nearest = 1e9;
    for (double flash : flashes)
      if (std::fabs(click - flash) < std::fabs(nearest)) nearest = click - flash;
    offsets.push_back(nearest);
  }
  return offsets;
}

// The mean of `values`.
double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// A source of flashes and clicks, and the encoders that make it.
struct Source {
  const char* name;
  int width, height;
  std::vector<std::string> codecs;
};

// An output format of the editors' profiles.
struct Output {
  const char* format;
  const char* videoCodec;
  const char* audioCodec;
  int width, height, num, den, sampleRate;
};

class ExportSync : public testsupport::EngineExportTest {
 protected:
  // Exports the whole of `source` to `output`: the written file.
  std::string Export(const std::string& source, const Output& output) {
    CutEngineDestory();
    EXPECT_GT(testsupport::AddProbedMedia(source, 0), 0);
    const std::string out = source + "-" + output.videoCodec + "-" + std::to_string(output.den) + "." + output.format;
    ConvertOpts options = testsupport::Mp4Options(out, output.width, output.height);
    std::snprintf(options.settings.format, sizeof options.settings.format, "%s", output.format);
    std::snprintf(options.settings.videoCodec, sizeof options.settings.videoCodec, "%s", output.videoCodec);
    std::snprintf(options.settings.audioCodec, sizeof options.settings.audioCodec, "%s", output.audioCodec);
    options.settings.frameTimeNum = output.num;
    options.settings.frameTimeDen = output.den;
    options.settings.sampleRate = output.sampleRate;
    options.settings.videoBitRate = 2000000;
    EXPECT_EQ(testsupport::ExportAndWait(options), CUTENGINE_CONVERT_FINISHED);
    return out;
  }
};

// The sources: H.264 and PCM in Matroska, both starting at 0; MPEG-2 and
// MPEG audio in MPEG-TS, 16:9 PAL; VP9 and Opus in WebM.
const Source kFlashSources[] = {
    {"flashes.mkv", 320, 180, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le"}},
    {"flashes.ts", 720, 576, {"-c:v", "mpeg2video", "-b:v", "4M", "-aspect", "16:9", "-c:a", "mp2", "-b:a", "192k"}},
    {"flashes.webm", 320, 180, {"-c:v", "libvpx-vp9", "-b:v", "500k", "-c:a", "libopus"}},
};

// The profiles' formats; MP3 in AVI is left out: it cannot carry the MP3
// encoder's delay, and players hear the sound that much (about 25 ms) late.
const Output kSyncOutputs[] = {
    {"mp4", "libx264", "aac", 640, 360, 1, 25, 44100},
    {"mov", "libx264", "aac", 640, 360, 1001, 30000, 48000},
    {"matroska", "libx264", "libvorbis", 640, 360, 1, 25, 44100},
    {"webm", "libvpx-vp9", "libopus", 640, 360, 1, 25, 48000},
    {"webm", "libvpx-vp9", "libopus", 640, 360, 1, 30, 48000},
    {"mpeg", "mpeg2video", "mp2", 720, 576, 1, 25, 48000},
    {"mpeg", "mpeg2video", "mp2", 720, 480, 1001, 30000, 48000},
};

// One source, a case of its own, into every output format.
class ExportSyncOfSource : public ExportSync, public ::testing::WithParamInterface<int> {};

// Sources whose sound begins a little before their first picture (MPEG-TS:
// the MPEG audio's start; WebM: Opus's priming) once gave outputs whose
// pictures came up to a frame after their sound.
TEST_P(ExportSyncOfSource, EveryClickStaysWithItsFlash) {
  const Source& src = kFlashSources[GetParam()];
  const std::string source = dir_.File(src.name);
  ASSERT_TRUE(MakeFlashesAndClicks(source, src.width, src.height, src.codecs));
  // The source's own offset, as its file stores it (Opus in WebM: about
  // 6.5 ms early), is what an output keeps.
  const double own = Mean(ClickOffsets(source));
  for (const Output& output : kSyncOutputs) {
    SCOPED_TRACE(std::string(src.name) + " to " + output.format + " " + output.videoCodec + " at " +
                 std::to_string(output.den) + "/" + std::to_string(output.num));
    const std::vector<double> offsets = ClickOffsets(Export(source, output));
    ASSERT_EQ(offsets.size(), 4u);
    const double quarterFrame = 0.25 * output.num / output.den;
    for (double offset : offsets) {
      std::printf("%s -> %s %s: click %+.1f ms from its flash (source %+.1f ms)\n", src.name, output.format,
                  output.videoCodec, offset * 1000, own * 1000);
      EXPECT_LE(std::fabs(offset - own), quarterFrame);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, ExportSyncOfSource, ::testing::Range(0, static_cast<int>(std::size(kFlashSources))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const std::string name = kFlashSources[info.param].name;
                           return name.substr(name.find('.') + 1);
                         });

}  // namespace
