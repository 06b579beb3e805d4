/*
 * Routes decoder and probe server starts through one process-wide spare, which is handed a
 * newline-ended line saying what to fork.
 */
#include "SpareDecoder.h"

#include "HelperProcess.h"
#include "ProbeExchange.h"
#include "ShareLayout.h"
#include "SpareProcess.h"

namespace engine {
namespace {

SpareProcess& TheDecoderSpare() {
  static auto* spare = new SpareProcess("ffdec", share::kSpareDecoderName);  // never destroyed
  return *spare;
}

}  // namespace

pid_t StartDecoderHelper(const std::string& blockName, int logFd) {
  return TheDecoderSpare().Start({blockName}, blockName + "\n", logFd);
}

pid_t StartProbeServerHelper(int logFd, int channel) {
  const std::string log = std::to_string(logFd);
  const pid_t pid =
      TheDecoderSpare().Fork(std::string(share::kProbeServerArgument) + " " + log + "\n", logFd, channel);
  // Fork, unlike Start, makes no plain start of its own, so the fallback is here, with the channel
  // as both standard input and output.
  if (pid > 0) return pid;
  return StartHelperWithStdio("ffdec", {share::kProbeServerArgument, log}, logFd, channel, channel);
}

void PrepareSpareDecoder(int logFd) { TheDecoderSpare().Prepare(logFd); }

void EndSpareDecoder() { TheDecoderSpare().End(); }

}  // namespace engine
