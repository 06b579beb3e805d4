// The overlay pictures of the media fixtures with a half-transparent part:
// on a clear 320 x 180 ground, a 160 x 90 box at 60 % opacity (alpha 153)
// around an opaque white 40 x 30 one, stored each way a PNG file stores
// alpha. For the tests that blend them over a clip.
#pragma once

namespace testsupport {

struct OverlayPicture {
  const char* fixture;
  int r, g, b;  // the box's colour
};

inline constexpr OverlayPicture kOverlayPictures[] = {
    {"alpha-box.png", 255, 0, 0},   // RGBA
    {"alpha-pal8.png", 255, 0, 0},  // palette colours with a transparency chunk
    {"alpha-grey.png", 0, 0, 0},    // grey with alpha
};

// One channel of the box (`top`) blended over a picture's `under`.
constexpr int OverBy60Percent(int top, int under) { return under + (top - under) * 153 / 255; }

}  // namespace testsupport
