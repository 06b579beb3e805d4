// Sound reads of a decoder started for a preview: they never hold the
// player's clock for the child's start, and what they went without is
// skipped, so the sound stays in step with the timeline.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "DecFactory.h"
#include "EngineState.h"
#include "TestSupport.h"
#include "TestTimeScale.h"
#include "cutengine/CutEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kChunk = 8820;

struct Decoder {
  explicit Decoder(bool preview) {
    EXPECT_EQ(CutEngine_GetMediaInfo(testsupport::Fixture("tone.wav").c_str(), "", &info), 0);
    DecodeArg arg;
    arg.path = path.c_str();
    arg.info = &info;
    arg.videoOff = 1;
    if (preview) ++engine::PreviewPlayerCount();
    EXPECT_EQ(decoder.Init(&arg), 0);
    if (preview) --engine::PreviewPlayerCount();
  }
  std::vector<uint8_t> Read() {
    std::vector<uint8_t> chunk(kChunk);
    decoder.GetAudioFrames(chunk.data(), kChunk);
    return chunk;
  }
  std::string path = testsupport::Fixture("tone.wav");
  DECODER_INFO info{};
  DecFactory decoder;
};

TEST(PreviewSoundRead, StartingChildGivesSilenceAtOnceAndSoundStaysInStep) {
  Decoder reference(false);
  std::vector<std::vector<uint8_t>> expected;
  for (int i = 0; i < 8; ++i) expected.push_back(reference.Read());  // an export waits for every byte
  ASSERT_NE(expected[3], std::vector<uint8_t>(kChunk, 0));

  Decoder preview(true);
  // The first reads come while the child is still starting.
  for (int i = 0; i < 4; ++i) {
    const auto began = Clock::now();
    preview.Read();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    EXPECT_LT(ms, 60.0) << i;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500 * testsupport::TestTimeScale()));
  // Chunks 4 to 7 are the file's chunks 4 to 7, whatever the first four held.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(preview.Read(), expected[i]) << i;
}

}  // namespace
