// Writing one picture as an image file whose format its name's extension
// names (".bmp", ".png", ".jpg"/".jpeg", ".tif"/".tiff"; anything else PNG).
#pragma once

#include "Ffmpeg.h"

namespace ffdec {

// The size of a `width` × `height` picture scaled down, proportions kept, to
// fit `maxEdge` × `maxEdge`; the same size when it fits already or `maxEdge`
// is 0.
void FitWithin(int maxEdge, int& width, int& height);

// Encodes `frame` (any pixel format), scaled down with its proportions kept
// to fit `maxEdge` × `maxEdge` pixels when it is larger (0: as it is), and
// writes it to `path`. A 32-bit picture that is not all opaque keeps its
// alpha where the file's format has one (PNG, TIFF, BMP). Whatever had the name is removed first; the file is created anew
// (never through a link) with owner-only permissions. Returns false (and logs
// why) on failure.
bool WriteImageFile(const AVFrame& frame, const char* path, int maxEdge);

}  // namespace ffdec
