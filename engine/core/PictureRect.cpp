/*
 * Computes where a picture lands in a frame. The styled rectangles first shape a box by the aspect
 * mode, and the fitted one scales the source directly; all three then pass through one centring
 * step. Products are taken in 64 bits before dividing, so large sizes do not overflow.
 */
#include "PictureRect.h"

#include <algorithm>
#include <cstdint>

#include "PreviewFormat.h"

namespace engine {
namespace {

// Shapes a box of bw × bh by the aspect mode; 64-bit products, 32-bit results.
void Shape(int64_t bw, int64_t bh, int64_t cw, int64_t ch, int aspectMode, int& width, int& height) {
  width = static_cast<int>(bw);
  height = static_cast<int>(bh);
  switch (aspectMode) {
    case 0:
      // Compares the proportions by cross-multiplying, without a division: a crop narrower than
      // the box keeps its height, a wider one its width.
      if (cw * bh <= bw * ch)
        width = static_cast<int>(cw * bh / ch);
      else
        height = static_cast<int>(bw * ch / cw);
      break;
    case 1:
      // A 406 × 258 box gives 3654 <= 4128, so the width stays and the height becomes 228.
      if (bw * 9 <= bh * 16)
        height = static_cast<int>(bw * 9 / 16);
      else
        width = static_cast<int>(bh * 16 / 9);
      break;
    case 2:
      if (bw * 3 <= bh * 4)
        height = static_cast<int>(bw * 3 / 4);
      else
        width = static_cast<int>(bh * 4 / 3);
      break;
    default:
      break;
  }
}

PictureRect Centred(int W, int H, int width, int height) {
  // Limited before centring, so the offsets cannot be negative.
  width = std::min(width, W);
  height = std::min(height, H);
  return {(W - width) / 2, (H - height) / 2, width, height};
}

}  // namespace

PictureRect FittedRect(int W, int H, int sw, int sh) {
  if (sw < 1 || sh < 1) return {0, 0, W, H};
  int64_t width, height;
  // 640 × 480 in 1920 × 1080: 691200 <= 921600, so the width is 1440 and x is 240.
  if (static_cast<int64_t>(sw) * H <= static_cast<int64_t>(sh) * W) {
    width = static_cast<int64_t>(sw) * H / sh;
    height = H;
  } else {
    width = W;
    height = static_cast<int64_t>(sh) * W / sw;
  }
  return Centred(W, H, static_cast<int>(width), static_cast<int>(height));
}

PictureRect MainStyleRect(int W, int H, int sw, int sh, int cw, int ch, bool videoOff, int aspectMode) {
  if (sw < 1 || sh < 1 || cw < 1 || ch < 1 || videoOff) return {0, 0, W, H};
  int width, height;
  Shape(W, H, cw, ch, aspectMode, width, height);
  return Centred(W, H, width, height);
}

PictureRect OverlayStyleRect(int W, int H, int qw, int qh, int sw, int sh, int cw, int ch, bool videoOff,
                             int aspectMode) {
  if (sw < 1 || sh < 1 || cw < 1 || ch < 1 || videoOff || qw < 1 || qh < 1) return {0, 0, qw, qh};
  int width, height;
  Shape(qw, qh, cw, ch, aspectMode, width, height);
  // Each axis is stretched by its own factor. A 16:9 crop in a 203 × 129 box is shaped to 203 ×
  // 114, which becomes 1920 × 954 in a 1920 × 1080 frame.
  width = static_cast<int>(std::min<int64_t>(W, static_cast<int64_t>(width) * W / qw));
  height = static_cast<int>(std::min<int64_t>(H, static_cast<int64_t>(height) * H / qh));
  return Centred(W, H, width, height);
}

PictureRect ShowRectInFrame(int W, int H, int qx, int qy, int qw, int qh) {
  PictureRect r;
  r.x = static_cast<int>(static_cast<int64_t>(qx) * W / kPreviewWidth);
  r.y = static_cast<int>(static_cast<int64_t>(qy) * H / kPreviewHeight);
  r.width = static_cast<int>(static_cast<int64_t>(qw) * W / kPreviewWidth);
  r.height = static_cast<int>(static_cast<int64_t>(qh) * H / kPreviewHeight);
  // Clipped into the frame, so no pixel outside it is ever written.
  r.x = std::clamp(r.x, 0, W);
  r.y = std::clamp(r.y, 0, H);
  // x is already within 0 to W, so the remainder is never negative.
  if (r.x + r.width > W) r.width = W - r.x;
  if (r.y + r.height > H) r.height = H - r.y;
  // A negative show size ends as an empty rectangle.
  r.width = std::max(r.width, 0);
  r.height = std::max(r.height, 0);
  return r;
}

}  // namespace engine
