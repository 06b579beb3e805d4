#include "DeliveredSize.h"

#include <algorithm>
#include <cmath>

namespace engine {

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
