// The colour of pictures: which YUV matrix, range, primaries and transfer give
// their numbers meaning, in FFmpeg's terms; the standard each output size is
// written in; and scalers that convert from one colour to another.
//
// Outputs follow the standard of their size (share::IsHighDefinitionSize):
// BT.709 from 720 lines up; BT.601 below, with the primaries of 625-line
// systems for 576 (and 288) lines and of 525-line ones otherwise; video range.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace colour {

struct PictureColour {
  AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
  AVColorRange range = AVCOL_RANGE_UNSPECIFIED;  // unspecified reads as video range
  AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
  AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;

  bool fullRange() const { return range == AVCOL_RANGE_JPEG; }
  bool operator==(const PictureColour&) const = default;
};

// The colour pictures of `width` x `height` are written in (video range).
PictureColour StandardColourFor(int width, int height);

// Whether two matrices turn the same numbers into the same colours (BT.470BG
// and SMPTE 170M are both BT.601; one the scaler does not know counts as
// BT.601, as the scaler takes it).
bool SameMatrix(AVColorSpace a, AVColorSpace b);

// The scaler's coefficient table for a matrix (BT.601 for one it does not
// know).
const int* ScalerCoefficients(AVColorSpace matrix);

// A scaler from `sourceWidth` x `sourceHeight` pictures in `sourceFormat`
// holding `from` to pictures in `format` holding `to`: the matrix of each YUV
// side and the range of each side (a JPEG pixel format is full range
// whatever `from` says). Between two YUV formats of different matrices the
// scaler converts through RGB; callers that convert the matrix themselves
// pass the same matrix on both sides. Null when it cannot be made.
SwsContext* MakeScaler(int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat, const PictureColour& from,
                       int width, int height, AVPixelFormat format, const PictureColour& to, int flags);

}  // namespace colour
