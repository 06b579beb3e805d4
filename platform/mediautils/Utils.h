// Pixel and sample operations of the edit engine and the transitions library:
// the overlay blend, the opaque-black fill, the region resize with its work
// buffer, and the 16-bit PCM mix and volume. Plain functions without state,
// callable from any thread. Linked statically by each library that needs
// them; symbols stay inside each library.
//
// Frames are 32-bit pixels, bytes blue, green, red, alpha, rows of width * 4
// bytes. PCM is interleaved signed 16-bit.
#pragma once

// Blends src over dst by src's alpha, for `bytes` bytes (a whole frame is
// width * height * 4; callers counting pixels pass pixels * 4). Nothing when
// either frame is null or bytes < 4.
void bend_32bpp_full(unsigned char* dst, const unsigned char* src, int bytes);

// Fills width * height pixels with opaque black when that product is > 0.
void FullBack(unsigned char* frame, int width, int height);

// Work buffer of StretchBuffer for those rectangles; null on failure. Release
// it with FreeStretchBuffer.
void* GetStretchBuffer(int dstX, int dstY, int dstWidth, int dstHeight, int srcX, int srcY,
                       int srcWidth, int srcHeight);
void FreeStretchBuffer(void* buffer);

// Resizes the region (regionX, regionY, regionWidth x regionHeight) of src
// onto the rectangle (rectX, rectY, rectWidth x rectHeight) of dst with linear
// interpolation, all four channels. Destination pixels outside the rectangle
// (or outside dst) are untouched. Nothing happens when the region does not lie
// inside src, a size is empty, or the buffer is too small for the rectangle
// (it must come from GetStretchBuffer with a rectangle at least as wide).
// True when the rectangle was written.
bool StretchBuffer(unsigned char* dst, int dstWidth, int dstHeight, int rectX, int rectY,
                   int rectWidth, int rectHeight, const unsigned char* src, int srcWidth,
                   int srcHeight, int regionX, int regionY, int regionWidth, int regionHeight,
                   void* buffer);

// 16-bit PCM only: every sample of a becomes a + b, saturated. The channel
// count is not consulted; other bit depths leave a unchanged.
void AudioConbine(unsigned char* a, const unsigned char* b, int bytes, int channels,
                  int bitsPerSample);
// 16-bit stereo only: sample * volume / 100, truncated toward zero, saturated.
void AudioVolumeAjust(unsigned char* pcm, int bytes, int channels, int bitsPerSample, int volume);
// 16-bit stereo only: sample * (numerator * volume) / (denominator * 100).
void AudioVolumeAjust2(unsigned char* pcm, int bytes, int channels, int bitsPerSample, int volume,
                       int numerator, int denominator);
