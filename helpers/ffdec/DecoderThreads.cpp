#include "DecoderThreads.h"

#include <algorithm>
#include <cstdint>

namespace ffdec {
namespace {

constexpr int64_t kPixelsPerThread = 512 * 1024;
constexpr int kMinThreads = 2;
constexpr int kMaxThreads = 16;  // FFmpeg's own bound on the threads it picks

}  // namespace

int VideoDecoderThreads(int width, int height, int processors) {
  // FFmpeg's own count: one thread on one processor.
  const int most = processors <= 1 ? 1 : std::min(processors + 1, kMaxThreads);
  const int64_t pixels = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
  const int64_t wanted = 1 + (pixels + kPixelsPerThread - 1) / kPixelsPerThread;
  return static_cast<int>(std::clamp<int64_t>(wanted, std::min(kMinThreads, most), most));
}

}  // namespace ffdec
