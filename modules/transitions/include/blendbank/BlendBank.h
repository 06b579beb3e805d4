// libBlendBank: two-clip transitions applied to 32-bit frames, and the image
// operations the edit engine takes from this library.
//
// The engine's transition list creates one instance per active transition by
// id, calls TransitionProc once per composed frame with the outgoing clip's
// frame A (which receives the result), the incoming clip's frame B and the
// time since the transition began, and destroys it afterwards. Frames are
// width x height pixels of four bytes (blue, green, red, alpha), rows of
// width x 4 bytes, top row first, both of the size given at creation. Time and
// duration share one unit (the engine's microseconds): t = 0 shows A only,
// t = duration B only.
//
// No call starts a thread or takes a lock; one instance is used by one thread
// at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#define BLENDBANK_API __attribute__((visibility("default")))

// An instance, opaque to callers.
typedef void* TransitionHandle;

extern "C" {

// Rows of the transition table: 17.
BLENDBANK_API int GetTransitionCount();
// The id of table row 0..16; -1 outside.
BLENDBANK_API int GetTransitionID(int index);
// The catalogue type of a transition (1 for the two fades, else 0); -1 for an
// unknown id.
BLENDBANK_API int GetTransitionType(int id);
// The transition's name (static text); null for an unknown id.
BLENDBANK_API const char* GetTransitionName(int id);
// A new instance; null for an unknown id, a width or height below 1, or a frame
// too large to address.
BLENDBANK_API TransitionHandle GetTransitionByID(int id, int width, int height, int64_t duration);
// Writes the transition at time t into A (the fades also rewrite B). Times are
// brought into 0..duration; a duration of 0 or less gives the end state.
// -1 for a null handle or a null frame, else 0.
BLENDBANK_API int TransitionProc(TransitionHandle handle, unsigned char* A, unsigned char* B, int64_t t);
// Destroys the instance; null is ignored.
BLENDBANK_API void TransitionDestory(TransitionHandle handle);

// ---- image operations for the engine ---------------------------------------
// Images are given by their first pixel and a row stride in bytes; pixels are
// four bytes, blue, green, red, alpha. Results: 0 done, -1 refused (nothing
// written).

// 64-byte aligned memory; null for 0 bytes or on failure. Release with
// imgops_AlignedFree (null is ignored).
BLENDBANK_API void* imgops_AlignedAlloc(size_t bytes);
BLENDBANK_API void imgops_AlignedFree(void* memory);

// Mirror axes.
enum : int {
  kImgopsMirrorRows = 0,     // about the horizontal axis: top row to bottom
  kImgopsMirrorColumns = 1,  // about the vertical axis: left to right
  kImgopsMirrorBoth = 2,
};
// Mirrors the colour bytes of width x height pixels of src into dst; dst's
// alpha bytes stay as they were. src may be dst (in place).
BLENDBANK_API int imgops_Mirror_8u_AC4R(const unsigned char* src, int srcStride, unsigned char* dst,
                                        int dstStride, int width, int height, int axis);

// Work-buffer size in bytes of a square-pixel linear resize of a source region
// onto a destination rectangle of the given sizes.
BLENDBANK_API int imgops_ResizeLinearBufferSize(int regionWidth, int regionHeight, int rectWidth,
                                                int rectHeight, size_t* bytes);
// Square-pixel resize with linear interpolation of all four channels: the
// region of src (srcWidth x srcHeight) is scaled onto the rectangle of dst
// (dstWidth x dstHeight), x factor rect width / region width, y factor likewise.
// Only pixels inside both the rectangle and dst are written. The buffer holds
// at least imgops_ResizeLinearBufferSize bytes.
BLENDBANK_API int imgops_ResizeSqrPixelLinear_8u_C4R(const unsigned char* src, int srcStride, int srcWidth,
                                                     int srcHeight, int regionX, int regionY, int regionWidth,
                                                     int regionHeight, unsigned char* dst, int dstStride,
                                                     int dstWidth, int dstHeight, int rectX, int rectY,
                                                     int rectWidth, int rectHeight, unsigned char* buffer);

}  // extern "C"
