// Writing one picture as an image file whose format its name's extension
// names (".bmp", ".png", ".jpg"/".jpeg", ".tif"/".tiff"; anything else PNG).
#pragma once

#include "Ffmpeg.h"

namespace ffdec {

// Encodes `frame` (any pixel format), scaled down with its proportions kept
// to fit `maxEdge` × `maxEdge` pixels when it is larger, and writes it to
// `path`. Whatever had the name is removed first; the file is created anew
// (never through a link) with owner-only permissions. Returns false (and logs
// why) on failure.
bool WriteImageFile(const AVFrame& frame, const char* path, int maxEdge);

}  // namespace ffdec
