/*
 * Draws editing marks straight into a 32-bit frame in memory. One routine dims the pixels around a
 * rectangle and tints a border, working row by row through clipped spans; another draws dashed
 * lines pixel by pixel and then puts handles over them. The pixel address helper checks nothing,
 * so each path clips its coordinates before using it.
 */
#include "EditMarks.h"

#include <algorithm>

namespace {

// The row offset is widened to 64 bits before the multiplication, so a large frame cannot overflow
// int. The caller must pass a point inside the frame.
inline uint8_t* PixelAt(uint8_t* frame, int width, int x, int y) {
  return frame + (static_cast<int64_t>(y) * width + x) * 4;
}

// Halving first leaves room for the offset: a blue of 255 becomes 127 + 32 = 159, so no channel
// wraps. Alpha is left as it was.
inline void Outside(uint8_t* p) {
  p[0] = static_cast<uint8_t>((p[0] >> 1) + 32);
  p[1] = static_cast<uint8_t>((p[1] >> 1) + 8);
  p[2] = static_cast<uint8_t>((p[2] >> 1) + 8);
}

inline void Border(uint8_t* p) {
  // A halved value is at most 127, so setting the top bit equals adding 128: 100 becomes 50 + 128
  // = 178.
  p[0] = static_cast<uint8_t>((p[0] >> 1) | 128);
  p[1] = static_cast<uint8_t>((p[1] >> 1) + 8);
  p[2] = static_cast<uint8_t>((p[2] >> 1) + 8);
  p[3] = static_cast<uint8_t>((p[3] >> 1) | 128);
}

// Applies one treatment to columns [from, to) of a row, clipped to the frame.
template <class Treat>
void Span(uint8_t* frame, int width, int y, int from, int to, Treat treat) {
  from = std::max(from, 0);
  to = std::min(to, width);
  for (int x = from; x < to; ++x) treat(PixelAt(frame, width, x, y));
}

inline void SetColour(uint8_t* frame, int width, int height, int x, int y, const uint8_t* colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::copy(colour, colour + 4, PixelAt(frame, width, x, y));
}

}  // namespace

void rect_32bpp(uint8_t* frame, int left, int top, int right, int bottom, int width, int height) {
  if (frame == nullptr || width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    // With top 10 and bottom 20, rows up to 8 and from 21 are dimmed, rows 9 and 20 carry the
    // border, and rows 10 to 19 hold the picture.
    if (y < top - 1 || y > bottom) {
      Span(frame, width, y, 0, width, Outside);
    } else if (y == top - 1 || y == bottom) {
      // The rows just above and below: border over the rectangle's columns
      // and its two border columns' span, the rest outside.
      Span(frame, width, y, 0, left, Outside);
      Span(frame, width, y, left, right + 1, Border);
      Span(frame, width, y, right + 1, width, Outside);
    } else {
      // Nothing is written between the two border columns, so the picture inside keeps its pixels.
      Span(frame, width, y, 0, left - 1, Outside);
      if (left > 0) Span(frame, width, y, left - 1, left, Border);
      if (right < width) {
        Span(frame, width, y, right, right + 1, Border);
        Span(frame, width, y, right + 1, width, Outside);
      }
    }
  }
}

void Line_Rect(uint8_t* frame, int width, int height, int x, int y) {
  if (frame == nullptr) return;
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + 12, width);
  const int y1 = std::min(y + 12, height);
  if (x0 >= x1 || y0 >= y1) return;
  static constexpr uint8_t kBlack[4] = {0, 0, 0, 255};
  static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
  for (int row = y0; row < y1; ++row) {
    for (int col = x0; col < x1; ++col) {
      // The outline follows the clipped box, not the full handle: at x = -6 only columns 0 to 5
      // remain, and both 0 and 5 are black.
      const bool edge = row == y0 || row == y1 - 1 || col == x0 || col == x1 - 1;
      std::copy(edge ? kBlack : kWhite, (edge ? kBlack : kWhite) + 4, PixelAt(frame, width, col, row));
    }
  }
}

void Line_rect_32bpp(uint8_t* frame, int width, int height, int left, int top, int rightDistance,
                     int bottomDistance, int phase) {
  if (frame == nullptr || width <= 0 || height <= 0) return;
  static constexpr uint8_t kBlack[4] = {0, 0, 0, 255};
  static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
  const uint8_t* a = phase == 0 ? kWhite : kBlack;
  const uint8_t* b = phase == 0 ? kBlack : kWhite;
  const int right = width - rightDistance;
  const int bottom = height - bottomDistance;

  // One pixel of b, then five of a and seven of b, repeated.
  int counter = 0;
  auto next = [&]() -> const uint8_t* {
    if (counter <= 0) {
      ++counter;
      return b;
    }
    // The counter runs from 1 to 5 for a, then jumps to -6 and climbs through 0 for the seven
    // pixels of b.
    counter = counter == 5 ? -6 : counter + 1;
    return a;
  };
  for (int x = left; x < right; ++x) {
    const uint8_t* colour = next();
    SetColour(frame, width, height, x, top, colour);
    SetColour(frame, width, height, x, bottom, colour);
  }
  // The counter carries on from the horizontal lines. After 20 columns it stands at -4, so the
  // vertical lines begin with five more pixels of b.
  for (int y = top; y < bottom; ++y) {
    const uint8_t* colour = next();
    SetColour(frame, width, height, left, y, colour);
    SetColour(frame, width, height, right, y, colour);
  }

  const int midX = (left + right) / 2;
  const int midY = (top + bottom) / 2;
  const int handles[8][2] = {{left, top},    {right, top},    {left, bottom}, {right, bottom},
                             {midX, top},    {midX, bottom},  {left, midY},   {right, midY}};
  // Handles come last so that they cover the dashes, and the shift by 6 centres each on its point.
  for (const auto& h : handles) Line_Rect(frame, width, height, h[0] - 6, h[1] - 6);
}
