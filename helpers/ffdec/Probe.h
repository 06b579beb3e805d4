// The probe: describes a media file in a DECODER_INFO record and writes a
// thumbnail picture.
#pragma once

#include <cstdint>

#include "cutengine/DecoderInfo.h"

namespace ffdec {

// Fills `info` for the file at `path` and, when `thumbnailPath` is not empty
// and the file has pictures, writes the picture shown at `thumbnailTime` (µs;
// earlier for a shorter file) there. Returns false when the file cannot be
// read as media
// (a path that is no regular file is refused unopened).
bool ProbeFile(const char* path, const char* thumbnailPath, int64_t thumbnailTime, DECODER_INFO& info);

}  // namespace ffdec
