// Sound reads of a decoder started for a preview: they never hold the
// player's clock for the child's start, and what they went without is
// skipped, so the sound stays in step with the timeline.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "DecFactory.h"
#include "EngineState.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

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

// A preview read does not wait for a child that delivers nothing (here one
// stopped by a signal): it gives what there is and silence for the rest, and
// the decoder is not given up, as an export's read would give it up after
// waiting out the stall limit. Once the child goes on, what the reads went
// without is skipped: the later reads are the file's sound at their place.
TEST(PreviewSoundRead, StartingChildGivesSilenceAtOnceAndSoundStaysInStep) {
  Decoder reference(false);
  std::vector<std::vector<uint8_t>> expected;
  for (int i = 0; i < 8; ++i) expected.push_back(reference.Read());  // an export waits for every byte
  ASSERT_NE(expected[3], std::vector<uint8_t>(kChunk, 0));

  Decoder preview(true);
  const pid_t child = preview.decoder.ChildPid();
  ASSERT_GT(child, 0);
  ASSERT_EQ(::kill(child, SIGSTOP), 0);
  for (int i = 0; i < 4; ++i) preview.Read();
  EXPECT_FALSE(preview.decoder.Failed()) << "the preview read gave the decoder up";
  ASSERT_EQ(::kill(child, SIGCONT), 0);
  // Enough for the four reads owed and the four to come.
  ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return preview.decoder.HasFirstDelivery(8 * kChunk); }));
  for (int i = 4; i < 8; ++i) EXPECT_EQ(preview.Read(), expected[i]) << i;
}

}  // namespace
