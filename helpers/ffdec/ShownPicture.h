// Decoded pictures as they are shown: scaled to the upright size and turned,
// as 32-bit pixels (blue, green, red, alpha in memory; alpha kept where the
// source has it, opaque elsewhere).
#pragma once

#include <vector>

#include "Ffmpeg.h"
#include "PictureGeometry.h"

namespace ffdec {

class ShownPictureConverter {
 public:
  // Pictures will be delivered as `orientation` shows them, at `width` ×
  // `height`.
  void Setup(const PictureTurn& orientation, int width, int height);
  int uprightWidth() const { return uprightWidth_; }
  int uprightHeight() const { return uprightHeight_; }

  // Writes `picture` into `into` (rows of width × 4 bytes). Writes black and
  // returns false when it cannot be converted.
  bool Convert(const AVFrame& picture, uint8_t* into);

 private:
  PictureTurn orientation_;
  int width_ = 0, height_ = 0;
  int uprightWidth_ = 0, uprightHeight_ = 0;
  SwsPtr scaler_;
  std::vector<uint8_t> upright_;  // the scaled picture before it is turned
};

// `decoded` as a new 32-bit frame, shown at `width` × `height`; null when it
// cannot be converted.
FramePtr ShownPicture(const AVFrame& decoded, const PictureTurn& orientation, int width, int height);

// A plain mid-grey 32-bit frame: the picture of a file whose own cannot be
// decoded. Null when it cannot be made.
FramePtr BlankPicture(int width, int height);

}  // namespace ffdec
