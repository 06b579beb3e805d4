#include "EncodeLoop.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "XDebug.h"

namespace {

constexpr int kFramesPerTurn = 4;        // frames taken before looking at the sound again
constexpr int kSoundBytesPerTurn = 65536;
constexpr useconds_t kIdleSleep = 1000;  // µs, when both rings are empty

EncoderExit Fail(OutputFile& output, const std::string& error, EncoderExit status) {
  WriteLog1(3, "ffenc: %s\n", error.c_str());
  output.Abandon();
  return status;
}

}  // namespace

EncoderExit RunEncodeLoop(FrameRingReader* frames, PcmRingReader* sound, int channels, OutputFile& output,
                          pid_t parent) {
  std::vector<uint8_t> pcm(kSoundBytesPerTurn);
  const int sampleBytes = channels * 2;
  std::string error;
  int64_t frameCount = 0;
  int64_t soundBytes = 0;

  for (;;) {
    bool busy = false;
    if (frames != nullptr) {
      for (int i = 0; i < kFramesPerTurn; ++i) {
        bool bad = false;
        const uint8_t* frame = frames->Peek(bad);
        if (bad) return Fail(output, "frame ring entry names no slot", kExitEncodeFailed);
        if (frame == nullptr) break;
        if (!output.video()->Write(frame, error)) return Fail(output, error, kExitEncodeFailed);
        frames->Consume();
        ++frameCount;
        busy = true;
      }
    }
    if (sound != nullptr) {
      int n = sound->Take(pcm.data(), kSoundBytesPerTurn, sampleBytes);
      if (n > 0) {
        if (!output.audio()->Write(pcm.data(), n, error)) return Fail(output, error, kExitEncodeFailed);
        soundBytes += n;
        busy = true;
      }
    }
    if (busy) continue;

    bool framesDone = frames == nullptr || frames->Ended();
    bool soundDone = sound == nullptr || sound->Ended(sampleBytes);
    if (framesDone && soundDone) break;
    if (::getppid() != parent) {
      return Fail(output, "the engine is gone; stopping", kExitParentGone);
    }
    ::usleep(kIdleSleep);
  }

  if (!output.Finish(error)) return Fail(output, error, kExitEncodeFailed);
  WriteLog1(1, "ffenc: done, %lld frames, %lld bytes of sound\n", static_cast<long long>(frameCount),
            static_cast<long long>(soundBytes));
  return kExitDone;
}
