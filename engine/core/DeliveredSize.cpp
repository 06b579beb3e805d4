#include "DeliveredSize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A picture at most kMaxDeliveredPixels, proportions kept.
DeliveredSize WithinPixelBound(int width, int height) {
  const double pixels = static_cast<double>(width) * height;
  if (pixels <= static_cast<double>(kMaxDeliveredPixels)) return {width, height};
  const double scale = std::sqrt(static_cast<double>(kMaxDeliveredPixels) / pixels);
  return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

}  // namespace

DeliveredSize DeliveredSizeToFill(int width, int height, int regionWidth, int regionHeight, int drawnWidth,
                                  int drawnHeight) {
  if (width < 1 || height < 1) return {width, height};
  if (regionWidth < 1 || regionHeight < 1 || drawnWidth < 1 || drawnHeight < 1) return WithinPixelBound(width, height);
  regionWidth = std::min(regionWidth, width);
  regionHeight = std::min(regionHeight, height);
  // The side that needs the larger scale decides it: drawn / region.
  int64_t num = drawnWidth, den = regionWidth;
  if (int64_t{drawnHeight} * regionWidth > int64_t{drawnWidth} * regionHeight) {
    num = drawnHeight;
    den = regionHeight;
  }
  if (num >= den) return WithinPixelBound(width, height);
  const int w = static_cast<int>(std::clamp<int64_t>(CeilDiv(int64_t{width} * num, den), 1, width));
  const int h = static_cast<int>(std::clamp<int64_t>(CeilDiv(int64_t{height} * num, den), 1, height));
  // The whole picture drawn at its own shape but for the rounding of the
  // rectangle: the drawn size itself, so that the decoder's scaling is the
  // only one (the frame's stretch of a pixel more becomes a copy). Covering,
  // w and h are never below the drawn size.
  const bool whole = regionWidth == width && regionHeight == height;
  if (whole && w - drawnWidth <= 1 && h - drawnHeight <= 1) return WithinPixelBound(drawnWidth, drawnHeight);
  return WithinPixelBound(w, h);
}

DeliveredSize Larger(DeliveredSize a, DeliveredSize b) {
  return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

DeliveredSize DeliveredSizeFor(int width, int height) {
  if (width < 1 || height < 1) return {width, height};
  // The smallest scale that still covers the square, then the pixel bound.
  double scale = std::max(static_cast<double>(kLargestFrameEdge) / width,
                          static_cast<double>(kLargestFrameEdge) / height);
  const double pixels = static_cast<double>(width) * height;
  scale = std::min(scale, std::sqrt(static_cast<double>(kMaxDeliveredPixels) / pixels));
  if (scale >= 1.0) return {width, height};
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

}  // namespace engine
