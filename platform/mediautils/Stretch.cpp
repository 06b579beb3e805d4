/*
 * Resizes a region of one 32-bit picture onto a rectangle of another, using work memory that the
 * caller obtains beforehand and can reuse. GetStretchBuffer allocates a block whose header records
 * how many bytes follow it. StretchBuffer reads that header to refuse a block too small for the
 * call, then gives the bytes behind it to the resize. FreeStretchBuffer releases header and tables
 * together.
 */
#include <cstring>

#include "ImageOps.h"
#include "Utils.h"

namespace {

// The buffer remembers its usable size ahead of the resize's own tables.
struct StretchHeader {
  size_t bytes;
  size_t pad[7];  // keeps the tables 64-byte aligned
};
// With an 8-byte size_t, 8 + 7 × 8 gives 64; a 4-byte one would give 32 and stop the build here.
static_assert(sizeof(StretchHeader) == 64);

}  // namespace

void* GetStretchBuffer(int dstX, int dstY, int dstWidth, int dstHeight, int srcX, int srcY,
                       int srcWidth, int srcHeight) {
  if (dstWidth < 1 || dstHeight < 1 || srcWidth < 1 || srcHeight < 1) return nullptr;
  const size_t bytes = imgops::ResizeLinearBufferSize(imgops::Size{srcWidth, srcHeight},
                                                      imgops::Size{dstWidth, dstHeight});
  void* memory = imgops::AlignedAlloc(sizeof(StretchHeader) + bytes);
  if (memory == nullptr) return nullptr;
  StretchHeader header{};
  header.bytes = bytes;
  std::memcpy(memory, &header, sizeof header);
  return memory;
}

void FreeStretchBuffer(void* buffer) { imgops::AlignedFree(buffer); }

bool StretchBuffer(unsigned char* dst, int dstWidth, int dstHeight, int rectX, int rectY,
                   int rectWidth, int rectHeight, const unsigned char* src, int srcWidth,
                   int srcHeight, int regionX, int regionY, int regionWidth, int regionHeight,
                   void* buffer) {
  if (dst == nullptr || src == nullptr || buffer == nullptr) return false;
  if (dstWidth < 1 || dstHeight < 1 || srcWidth < 1 || srcHeight < 1) return false;
  StretchHeader header;
  std::memcpy(&header, buffer, sizeof header);
  const imgops::Size rect{rectWidth, rectHeight}, region{regionWidth, regionHeight};
  // The need is computed from this call's region and rectangle, so one buffer serves differing
  // calls while none needs more than was recorded.
  if (header.bytes < imgops::ResizeLinearBufferSize(region, rect)) return false;
  return imgops::ResizeSqrPixelLinear_8u_C4R(
      src, srcWidth * 4, imgops::Size{srcWidth, srcHeight},
      imgops::Rect{regionX, regionY, regionWidth, regionHeight}, dst, dstWidth * 4,
      imgops::Size{dstWidth, dstHeight}, imgops::Rect{rectX, rectY, rectWidth, rectHeight},
      static_cast<unsigned char*>(buffer) + sizeof(StretchHeader));
}
