// How the stored pictures of a stream are shown: turned and mirrored as the
// display matrix says (quarter turns and mirrors; the matrix of the container,
// or that of the pictures themselves, as a photograph's orientation tag), and
// widened or heightened to square pixels by the sample aspect. The probe
// reports the shown size, and decoding and thumbnails deliver shown pictures,
// so that everything after them sees the file as a player shows it.
#pragma once

#include <cstdint>

#include "Ffmpeg.h"
#include "PictureTurn.h"

namespace ffdec {

// The orientation a display matrix (nine 32-bit values, as FFmpeg keeps
// them) asks for. Null, or a turn that is not a quarter turn, gives none.
PictureTurn OrientationFromMatrix(const int32_t* matrix);

struct PictureGeometry {
  int storedWidth = 0, storedHeight = 0;
  AVRational sampleAspect{1, 1};
  PictureTurn orientation;
  // The upright picture: stored size at square pixels (the stored size grown
  // in one direction, never shrunk).
  int uprightWidth = 0, uprightHeight = 0;
  // The shown picture: the upright one turned.
  int width = 0, height = 0;
};

// The geometry of a stored size with its sample aspect (0/0 or bad: square)
// and orientation.
PictureGeometry MakeGeometry(int storedWidth, int storedHeight, AVRational sampleAspect, const PictureTurn& orientation);

// The largest reduction 2^k (returned as k, at most `maxLowres`) by which a
// decoder may shrink an upright picture of `uprightWidth` × `uprightHeight`
// while it still covers `wantedWidth` × `wantedHeight`.
int LowresFor(int uprightWidth, int uprightHeight, int wantedWidth, int wantedHeight, int maxLowres);

}  // namespace ffdec
