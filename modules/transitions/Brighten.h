// Adds a level to the blue, green and red bytes of every pixel of a frame,
// saturating at 0 and 255; alpha unchanged. The effects library's brightness.
#pragma once

void BrightenFrame(unsigned char* frame, int width, int height, int level);
