#include "SpareDecoder.h"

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

void PrepareSpareDecoder(int logFd) { TheDecoderSpare().Prepare(logFd); }

void EndSpareDecoder() { TheDecoderSpare().End(); }

}  // namespace engine
