// The picture of an export: the stored frame size the options ask for, the
// display aspect the stream carries, and the size the engine composes in.
//
// The engine composes in square pixels; an output whose display aspect differs
// from its frame's shape is composed at the displayed shape (its height kept)
// and scaled to the stored size by the encoder, which writes the pixel aspect
// that shows it so. A standard-definition frame (720 or 704 x 576 or 480)
// without a display aspect asked for is meant for 16:9.
#pragma once

namespace cutexport {

struct OutputPicture {
  int width = 0, height = 0;                // stored
  int composeWidth = 0, composeHeight = 0;  // composed, square pixels
  int aspectNum = 0, aspectDen = 0;         // display aspect; 0, 0: square pixels
};

// For a stored size and the display aspect asked for (0, 0 for none). An
// aspect that cannot be composed (a width below 2 or above 8 times the
// stored one) is left out.
OutputPicture OutputPictureFor(int width, int height, int aspectNum, int aspectDen);

}  // namespace cutexport
