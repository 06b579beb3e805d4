// The picture a preview view shows of an export that hands the encoder 4:2:0
// pictures (ConvertOpts.h): the same picture as 32-bit pixels. For a
// glance, every few frames: plain arithmetic, each chroma sample over its
// 2 × 2 pixels.
#pragma once

#include <cstdint>

namespace cutexport {

// Converts a `width` × `height` (even) 4:2:0 picture, video range in the
// standard of its size (ConvertOpts.h), to B, G, R, A (opaque) in `bgra` (rows
// of width × 4 bytes).
void Yuv420ToBgra(const uint8_t* planar, int width, int height, uint8_t* bgra);

}  // namespace cutexport
