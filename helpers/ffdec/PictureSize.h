// What the header of a picture stream's first picture tells, read from a
// second opening of the file without decoding a picture larger than
// kMaxPicturePixels: its size (for images whose size only their decoder
// reads) and the orientation it carries (a photograph's orientation tag).
#pragma once

#include "PictureGeometry.h"

namespace ffdec {

// True for codecs whose pictures carry their own orientation (JPEG's tag),
// which the container does not tell.
bool PicturesCarryOrientation(AVCodecID codec);

struct FirstPicture {
  int width = 0, height = 0;  // 0 when no picture header came soon
  PictureTurn orientation;    // as its decoded picture carries it
};

// Reads the first picture of stream `streamIndex` of the file at `path`: its
// size from its header and, with `withOrientation`, its orientation from the
// picture decoded at the codec's smallest scale.
FirstPicture ReadFirstPicture(const char* path, int streamIndex, bool withOrientation);

}  // namespace ffdec
