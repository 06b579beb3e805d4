#include "PictureTurn.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The side of the square tiles a transposition goes through: two cache
// lines of pixels, so the tile's source rows and shown rows both stay in the
// first-level cache (a whole shown column at a time would fetch a new
// source line for every pixel of a large picture).
template <typename T>
constexpr int kTurnTile = static_cast<int>(128 / sizeof(T));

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
  // Shown row y is upright column p, shown column x upright row q: along a
  // shown row the source steps a whole row, along a shown column one pixel.
  const ptrdiff_t rowStep = turn.reverseY ? -static_cast<ptrdiff_t>(W) : static_cast<ptrdiff_t>(W);
  const ptrdiff_t columnStep = turn.reverseX ? -1 : 1;
  const T* origin = in + (turn.reverseY ? static_cast<size_t>(H - 1) * W : 0) + (turn.reverseX ? W - 1 : 0);
  constexpr int kTile = kTurnTile<T>;
  for (int ty = 0; ty < shownHeight; ty += kTile) {
    const int yEnd = std::min(ty + kTile, shownHeight);
    for (int tx = 0; tx < shownWidth; tx += kTile) {
      const int xEnd = std::min(tx + kTile, shownWidth);
      for (int y = ty; y < yEnd; ++y) {
        const T* from = origin + columnStep * y + rowStep * tx;
        T* to = out + static_cast<size_t>(y) * stride + tx;
        for (int x = tx; x < xEnd; ++x, from += rowStep) *to++ = *from;
      }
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
