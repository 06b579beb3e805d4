#include "PictureTurn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Rows of the shown picture written together when transposing, so the
// upright rows read stay in the cache.
constexpr int kTurnBand = 16;

}  // namespace

PictureTurn QuarterTurn(int degrees) {
  switch (((degrees % 360) + 360) % 360) {
    case 90:  // shown (x, y) from upright (W − 1 − y, x)
      return {true, true, false};
    case 180:
      return {false, true, true};
    case 270:  // shown (x, y) from upright (y, H − 1 − x)
      return {true, false, true};
    default:
      return {};
  }
}

void TurnedSize(const PictureTurn& turn, int width, int height, int& turnedWidth, int& turnedHeight) {
  turnedWidth = turn.transpose ? height : width;
  turnedHeight = turn.transpose ? width : height;
}

namespace {

// TurnPixels for pixels of type T.
template <typename T>
void Turn(const unsigned char* upright, int W, int H, const PictureTurn& turn, unsigned char* shown,
          int shownRowPixels) {
  if (upright == nullptr || shown == nullptr || W < 1 || H < 1) return;
  const int shownWidth = turn.transpose ? H : W, shownHeight = turn.transpose ? W : H;
  const size_t stride = static_cast<size_t>(shownRowPixels > shownWidth ? shownRowPixels : shownWidth);
  const auto* in = reinterpret_cast<const T*>(upright);
  auto* out = reinterpret_cast<T*>(shown);
  if (!turn.transpose) {
    for (int y = 0; y < shownHeight; ++y) {
      const T* row = in + static_cast<size_t>(turn.reverseY ? H - 1 - y : y) * W;
      T* dst = out + static_cast<size_t>(y) * stride;
      if (!turn.reverseX)
        std::memcpy(dst, row, static_cast<size_t>(W) * sizeof(T));
      else
        std::reverse_copy(row, row + W, dst);
    }
    return;
  }
  // Shown row y is upright column p, shown column x upright row q.
  for (int band = 0; band < shownHeight; band += kTurnBand) {
    const int bandEnd = std::min(band + kTurnBand, shownHeight);
    for (int x = 0; x < shownWidth; ++x) {
      const T* row = in + static_cast<size_t>(turn.reverseY ? H - 1 - x : x) * W;
      for (int y = band; y < bandEnd; ++y)
        out[static_cast<size_t>(y) * stride + x] = row[turn.reverseX ? W - 1 - y : y];
    }
  }
}

}  // namespace

void TurnPixels(const unsigned char* upright, int uprightWidth, int uprightHeight, const PictureTurn& turn,
                unsigned char* shown, int shownRowPixels) {
  Turn<uint32_t>(upright, uprightWidth, uprightHeight, turn, shown, shownRowPixels);
}

void TurnPlane(const unsigned char* upright, int uprightWidth, int uprightHeight, const PictureTurn& turn,
               unsigned char* shown) {
  Turn<uint8_t>(upright, uprightWidth, uprightHeight, turn, shown, 0);
}
