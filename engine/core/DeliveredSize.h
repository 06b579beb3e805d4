// The size at which an item's pictures are decoded or loaded: a large picture
// is scaled down, proportions kept. A media file's pictures come at the size
// its frame shows them (DeliveredSizeToFill), so that the decoder, which
// scales anyway, does the costly part once and at the smallest size. A still
// picture is loaded once for every frame it may be drawn into: output
// profiles write at most 1920 × 1080 and the preview less, so a picture that
// covers a 1920 × 1920 square serves every frame in every quarter turn
// (DeliveredSizeFor). A long panorama is held to kMaxDeliveredPixels.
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

// The size at which a `width` × `height` picture, scaled down with its
// proportions, still gives a region of it (`regionWidth` × `regionHeight` of
// its own pixels) at least `drawnWidth` × `drawnHeight` pixels: what a frame
// that shows that region in a rectangle of that size needs of it. Never
// larger than the picture nor than kMaxDeliveredPixels, at least 1 × 1; sizes
// below 1 give the picture's own.
DeliveredSize DeliveredSizeToFill(int width, int height, int regionWidth, int regionHeight, int drawnWidth,
                                  int drawnHeight);

// Each side the larger of the two.
DeliveredSize Larger(DeliveredSize a, DeliveredSize b);

}  // namespace engine
