// Quarter turns and mirrors of 32-bit pictures and of 8-bit planes: how the decoder shows a
// stored picture by its display matrix, and how an item turns its picture by
// the rotation the user chose. Plain functions, any thread.
#pragma once

// Where a shown pixel comes from in the upright picture: with `transpose` the
// shown column x is the upright row and the shown row y the upright column;
// `reverseX` and `reverseY` count the upright columns and rows from the far
// side.
struct PictureTurn {
  bool transpose = false;
  bool reverseX = false;
  bool reverseY = false;
  bool IsIdentity() const { return !transpose && !reverseX && !reverseY; }
  bool operator==(const PictureTurn&) const = default;
};

// The turn of a rotation by a multiple of 90 degrees, counter-clockwise as
// seen (a point right of the centre moves up), as the rotate effect turns.
PictureTurn QuarterTurn(int degrees);

// The size of the upright picture whose turn is `width` × `height`, and the
// other way round (a turn's size swaps width and height, or keeps them).
void TurnedSize(const PictureTurn& turn, int width, int height, int& turnedWidth, int& turnedHeight);

// Copies a 32-bit `uprightWidth` × `uprightHeight` picture (rows of
// uprightWidth × 4 bytes) into `shown`, turned, with rows `shownRowPixels`
// apart (0: the turned width; more writes into a part of a larger frame).
// The two must not overlap.
void TurnPixels(const unsigned char* upright, int uprightWidth, int uprightHeight, const PictureTurn& turn,
                unsigned char* shown, int shownRowPixels = 0);

// The same for one 8-bit plane (rows of uprightWidth bytes, the turned rows
// packed).
void TurnPlane(const unsigned char* upright, int uprightWidth, int uprightHeight, const PictureTurn& turn,
               unsigned char* shown);
