// Loading a still picture file as a 32-bit frame.
#pragma once

// Reads the picture at `path` into a new buffer of width × height pixels
// (bytes blue, green, red, alpha, not premultiplied; free it with free()).
// 0, or -1 (logged) when the file cannot be read as a picture.
int LoadPictureBitmap(unsigned char** pixels, int* width, int* height, const char* path);
