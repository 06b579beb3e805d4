// Decoded pictures as they are shown: scaled to the upright size and turned,
// as 32-bit pixels (blue, green, red, alpha in memory; alpha kept where the
// source has it, opaque elsewhere) or as planar 4:2:0 (ConvertOpts.h; alpha
// left out, as the encoder leaves it out of 32-bit pictures), in the colour
// the source holds: its own matrix and range read as its tags say (or as
// players guess, SourceColour.h), and 4:2:0 written in the standard of its
// size. HDR pictures, and pictures in other primaries than the outputs', are
// shown as an SDR BT.709 screen shows them (Bt709Shown.h).
#pragma once

#include <vector>

#include "Ffmpeg.h"
#include "Bt709Shown.h"
#include "PictureGeometry.h"
#include "SourceColour.h"
#include "Yuv420Matrix.h"
#include "cutengine/ConvertOpts.h"

namespace ffdec {

// Every decoded picture that becomes pixels goes through one of these: the
// decoder's ring pictures, thumbnails and the other single pictures. One per
// decoder; used by one thread at a time.
class ShownPictureConverter {
 public:
  // Pictures will be delivered as `orientation` shows them, at `width` ×
  // `height`, in `format` (kPictureBgra, or kPictureYuv420 at even sizes);
  // `stream` tells what its pictures hold where they do not say, and its
  // codec tells JPEG pictures (MediaInput::streamColour).
  void Setup(const PictureTurn& orientation, int width, int height, int32_t format,
             const colour::StreamColour& stream);
  int uprightWidth() const { return uprightWidth_; }
  int uprightHeight() const { return uprightHeight_; }

  // Writes `picture` into `into` (share::PictureBytes of the format). Writes
  // black and returns false when it cannot be converted.
  bool Convert(const AVFrame& picture, uint8_t* into);

 private:
  // The scaler for pictures like `picture` holding `source`, made anew when
  // they change; false when none can be made.
  bool EnsureScaler(const AVFrame& picture, const colour::PictureColour& source);

  PictureTurn orientation_;
  int width_ = 0, height_ = 0;
  int32_t format_ = kPictureBgra;
  colour::StreamColour stream_;
  colour::PictureColour target_;  // 4:2:0: the standard of the delivered size
  int uprightWidth_ = 0, uprightHeight_ = 0;
  SwsPtr scaler_;
  // YUV pictures resized into 32-bit pixels go through planar RGB (the
  // scaler's planar output gives every pixel its own chroma, several times
  // cheaper than its packed output doing so): the planes, and what packs
  // them. No packer: the scaler writes the delivered pixels itself.
  std::vector<uint8_t> planarRgb_;
  SwsPtr packer_;
  // What the scaler was made for.
  int scaledWidth_ = 0, scaledHeight_ = 0, scaledFormat_ = AV_PIX_FMT_NONE;
  colour::PictureColour scaledColour_;
  colour::Yuv420MatrixChange matrixChange_{AVCOL_SPC_UNSPECIFIED, AVCOL_SPC_UNSPECIFIED};
  std::vector<uint8_t> upright_;  // the scaled picture before it is turned
  std::vector<uint8_t> roomyRows_;  // 32-bit rows padded to whole groups of 8 pixels
  Bt709Shown bt709_;
};

// `decoded` as a new 32-bit frame, shown at `width` × `height`, `stream` as
// Setup's; null when it cannot be converted.
FramePtr ShownPicture(const AVFrame& decoded, const PictureTurn& orientation, int width, int height,
                      const colour::StreamColour& stream);

// A plain mid-grey 32-bit frame: the picture of a file whose own cannot be
// decoded. Null when it cannot be made.
FramePtr BlankPicture(int width, int height);

}  // namespace ffdec
