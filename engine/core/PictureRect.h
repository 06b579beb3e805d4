// Where an item's picture goes in a frame: the integer arithmetic of the
// fitted, main-style and overlay-style rectangles. All divisions truncate.
#pragma once

namespace engine {

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureRect&) const = default;
};

// The whole source (sw × sh) fitted into W × H with its proportions, centred.
PictureRect FittedRect(int W, int H, int sw, int sh);

// The picture rectangle of a full-frame item: the crop (cw × ch) shaped by the
// aspect mode (0 keep the crop's proportions, 1 16:9, 2 4:3, other fill),
// centred. The whole frame when a size is missing or video is off.
PictureRect MainStyleRect(int W, int H, int sw, int sh, int cw, int ch, bool videoOff, int aspectMode);

// The same inside a show rectangle of qw × qh, then stretched to the frame:
// once the frame is squeezed into the show rectangle the picture keeps its
// proportions.
PictureRect OverlayStyleRect(int W, int H, int qw, int qh, int sw, int sh, int cw, int ch, bool videoOff,
                             int aspectMode);

// A show rectangle in 406 × 258 preview units mapped to a W × H frame and
// clipped to it.
PictureRect ShowRectInFrame(int W, int H, int qx, int qy, int qw, int qh);

}  // namespace engine
