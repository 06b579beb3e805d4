// The size of a picture stream whose header does not tell it (images whose
// size only their decoder reads), without decoding a picture larger than
// kMaxPicturePixels.
#pragma once

namespace ffdec {

// Reads the size of the pictures of stream `streamIndex` of the file at
// `path` from a second opening of the file: a decoder reads the first
// picture's header and decodes the picture only when it is within the bound.
// Leaves `width` and `height` as they were when no picture header comes soon.
void ReadPictureSize(const char* path, int streamIndex, int& width, int& height);

}  // namespace ffdec
