#include "SpareEncoder.h"

#include "ShareLayout.h"
#include "SpareProcess.h"

namespace engine {
namespace {

SpareProcess& TheEncoderSpare() {
  static auto* spare = new SpareProcess("ffenc", share::kSpareEncoderName);  // never destroyed
  return *spare;
}

}  // namespace

std::string SpareEncoderWords(const std::vector<std::string>& args) {
  std::string words = std::to_string(args.size()) + "\n";
  for (const std::string& arg : args) {
    words += arg;
    words.push_back('\0');
  }
  return words;
}

pid_t StartEncoderHelper(const std::vector<std::string>& args, int logFd) {
  // An encoder that died before it took its work would fail the export, so
  // the spare must say it took it.
  return TheEncoderSpare().Start(args, SpareEncoderWords(args), logFd, true);
}

void PrepareSpareEncoder(int logFd) { TheEncoderSpare().Prepare(logFd); }

void EndSpareEncoder() { TheEncoderSpare().End(); }

}  // namespace engine
