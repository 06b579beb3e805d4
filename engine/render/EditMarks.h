// The editing marks the preview draws into a frame: the dimmed surroundings of
// an edited rectangle, its dashed frame and its eight handles.
//
// Frames are 32-bit pixels (blue, green, red, alpha), width × 4 bytes per row.
// Every mark is clipped to the frame; nothing is drawn outside it.
#pragma once

#include <cstdint>

// Dims the frame around the rectangle [left, right) × [top, bottom) and draws
// a one-pixel border just outside it.
void rect_32bpp(uint8_t* frame, int left, int top, int right, int bottom, int width, int height);

// A dashed frame along left..right, top..bottom, with right = width -
// rightDistance and bottom = height - bottomDistance, and the eight 12 × 12
// handles. Phase 0 starts white dashes on black, any other phase the reverse.
void Line_rect_32bpp(uint8_t* frame, int width, int height, int left, int top, int rightDistance,
                     int bottomDistance, int phase);

// One 12 × 12 handle at (x, y): black outline, white inside, clipped.
void Line_Rect(uint8_t* frame, int width, int height, int x, int y);
