// Decoded pictures as they are shown: scaled to the upright size and turned,
// as 32-bit pixels (blue, green, red, alpha in memory; alpha kept where the
// source has it, opaque elsewhere) or as planar 4:2:0 (ConvertOpts.h; alpha
// left out, as the encoder leaves it out of 32-bit pictures).
#pragma once

#include <vector>

#include "Ffmpeg.h"
#include "PictureGeometry.h"
#include "cutengine/ConvertOpts.h"

namespace ffdec {

class ShownPictureConverter {
 public:
  // Pictures will be delivered as `orientation` shows them, at `width` ×
  // `height`, in `format` (kPictureBgra, or kPictureYuv420 at even sizes).
  void Setup(const PictureTurn& orientation, int width, int height, int32_t format = kPictureBgra);
  int uprightWidth() const { return uprightWidth_; }
  int uprightHeight() const { return uprightHeight_; }

  // Writes `picture` into `into` (share::PictureBytes of the format). Writes
  // black and returns false when it cannot be converted.
  bool Convert(const AVFrame& picture, uint8_t* into);

 private:
  PictureTurn orientation_;
  int width_ = 0, height_ = 0;
  int32_t format_ = kPictureBgra;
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
