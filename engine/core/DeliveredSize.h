// The size at which an item's pictures are decoded or loaded: a large picture
// is scaled down, proportions kept, to the largest size any frame it is drawn
// into can use. Output profiles write at most 1920 × 1080 and the preview
// less, so a picture that covers a 1920 × 1920 square serves every frame in
// every quarter turn; a long panorama is held to kMaxDeliveredPixels.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kLargestFrameEdge = 1920;
constexpr int64_t kMaxDeliveredPixels = 3840LL * 2160;

struct DeliveredSize {
  int width = 0, height = 0;
  bool operator==(const DeliveredSize&) const = default;
};

// The delivered size of a `width` × `height` picture (never larger, at least
// 1 × 1); sizes below 1 stay as they are.
DeliveredSize DeliveredSizeFor(int width, int height);

}  // namespace engine
