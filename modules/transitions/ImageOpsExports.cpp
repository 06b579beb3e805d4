// The image operations the edit engine takes from libBlendBank, exported under
// the names of our image-operations layer.
#include "ImageOps.h"
#include "blendbank/BlendBank.h"

namespace {

// The product is widened to 64 bits so that a huge width cannot overflow and pass the test.
// Negative strides fail it too, so bottom-up images are refused.
bool validImage(const void* p, int stride, int width, int height) {
  return p != nullptr && width > 0 && height > 0 && stride >= static_cast<int64_t>(width) * 4;
}

}  // namespace

extern "C" {

void* imgops_AlignedAlloc(size_t bytes) { return imgops::AlignedAlloc(bytes); }

void imgops_AlignedFree(void* memory) { imgops::AlignedFree(memory); }

// Works in two steps, a copy into dst and then a mirror within dst, so one in-place routine serves
// both separate images and src == dst.
int imgops_Mirror_8u_AC4R(const unsigned char* src, int srcStride, unsigned char* dst, int dstStride, int width,
                          int height, int axis) {
  if (!validImage(src, srcStride, width, height) || !validImage(dst, dstStride, width, height)) return -1;
  imgops::MirrorAxis mirror;
  // Settled before the copy, so an unknown axis is refused with dst still untouched.
  switch (axis) {
    case kImgopsMirrorRows: mirror = imgops::MirrorAxis::Horizontal; break;
    case kImgopsMirrorColumns: mirror = imgops::MirrorAxis::Vertical; break;
    case kImgopsMirrorBoth: mirror = imgops::MirrorAxis::Both; break;
    default: return -1;
  }
  const imgops::Size roi{width, height};
  // Only colour is copied, which is what lets dst keep its own alpha. When src is dst the copy is
  // skipped and dstStride alone describes the image.
  if (src != dst) imgops::Copy_8u_AC4R(src, srcStride, dst, dstStride, roi);
  imgops::Mirror_8u_AC4IR(dst, dstStride, roi, mirror);
  return 0;
}

// The sizes must be those later passed to the resize, region first and rectangle second. On
// refusal *bytes is not written.
int imgops_ResizeLinearBufferSize(int regionWidth, int regionHeight, int rectWidth, int rectHeight, size_t* bytes) {
  if (bytes == nullptr || regionWidth < 1 || regionHeight < 1 || rectWidth < 1 || rectHeight < 1) return -1;
  *bytes = imgops::ResizeLinearBufferSize(imgops::Size{regionWidth, regionHeight}, imgops::Size{rectWidth, rectHeight});
  return 0;
}

int imgops_ResizeSqrPixelLinear_8u_C4R(const unsigned char* src, int srcStride, int srcWidth, int srcHeight,
                                       int regionX, int regionY, int regionWidth, int regionHeight,
                                       unsigned char* dst, int dstStride, int dstWidth, int dstHeight, int rectX,
                                       int rectY, int rectWidth, int rectHeight, unsigned char* buffer) {
  // The buffer's length is not known here, only that it is not null; sizing it is the caller's
  // duty. Region and rectangle are passed on as given, and a false result from the resize also
  // becomes -1.
  if (!validImage(src, srcStride, srcWidth, srcHeight) || !validImage(dst, dstStride, dstWidth, dstHeight) ||
      buffer == nullptr)
    return -1;
  const bool done = imgops::ResizeSqrPixelLinear_8u_C4R(
      src, srcStride, imgops::Size{srcWidth, srcHeight}, imgops::Rect{regionX, regionY, regionWidth, regionHeight},
      dst, dstStride, imgops::Size{dstWidth, dstHeight}, imgops::Rect{rectX, rectY, rectWidth, rectHeight}, buffer);
  return done ? 0 : -1;
}

}  // extern "C"
