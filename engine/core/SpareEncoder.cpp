#include "SpareEncoder.h"

#include "ShareLayout.h"
#include "SpareProcess.h"

namespace engine {
namespace {

SpareProcess& TheEncoderSpare() {
  static auto* spare = new SpareProcess("ffenc", share::kSpareEncoderName);  // never destroyed
  return *spare;
}

// The words a spare reads in place of its command line: the count of
// arguments on a line of its own, then each argument ended by a zero byte
// (so that any file name passes whole).
std::string SpareEncoderWords(const std::vector<std::string>& args) {
  std::string words = std::to_string(args.size()) + "\n";
  for (const std::string& arg : args) {
    words += arg;
    words.push_back('\0');
  }
  return words;
}

}  // namespace

pid_t StartEncoderHelper(const std::vector<std::string>& args, int logFd) {
  return TheEncoderSpare().Start(args, SpareEncoderWords(args), logFd);
}

void PrepareSpareEncoder(int logFd) { TheEncoderSpare().Prepare(logFd); }

void EndSpareEncoder() { TheEncoderSpare().End(); }

}  // namespace engine
