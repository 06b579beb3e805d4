// Loading a still picture file as a 32-bit frame.
#pragma once

// Reads the picture at `path`, as it is shown (its orientation tag applied)
// and scaled down while it is read to its delivered size (DeliveredSize.h),
// into a new buffer of width × height pixels (bytes blue, green, red, alpha,
// not premultiplied; free it with free()). `fullWidth` and `fullHeight`, when
// given, get the picture's full shown size. 0, or -1 (logged) when the file
// cannot be read as a picture.
int LoadPictureBitmap(unsigned char** pixels, int* width, int* height, const char* path, int* fullWidth = nullptr,
                      int* fullHeight = nullptr);
