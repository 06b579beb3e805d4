// Image operations on 8-bit frames: filters, colour operations, geometry,
// noise and resize, written as plain loops the compiler vectorises.
//
// Used by the effects and transitions libraries and the engine's utilities.
// No state, no threads, no locks: any thread may call any function.
//
// Conventions
// - Images are given by the address of their first (top-left) pixel and a row
//   stride in bytes. Pixels of four-channel images are 4 bytes: blue, green,
//   red, alpha in memory.
// - "_C4" operations treat all four bytes alike; "_AC4" operations read and
//   write the three colour bytes and leave the destination's alpha byte as it
//   was; "_C1" images have one byte (or one int16) per pixel.
// - Neighbourhood filters read around each source pixel as their mask says: the
//   result at (x, y) covers source pixels (x - anchorX + j, y - anchorY + i) for
//   0 <= i < height, 0 <= j < width. Filters that do not handle borders
//   themselves read the source outside the roi, so the caller passes a
//   bordered copy (CopyReplicateBorder) and points at its inner roi.
// - Results on 8-bit data are rounded to nearest and saturated to 0..255.
// - Operations that need scratch memory take a buffer of at least the size
//   its ...BufferSize function returns, so callers keep it across frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imgops {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Mask {
  int width = 1;
  int height = 1;
  int anchorX = 0;
  int anchorY = 0;
};

// A k x k mask anchored at (k/2, k/2).
constexpr Mask SquareMask(int k) { return Mask{k, k, k / 2, k / 2}; }

// ---- memory -----------------------------------------------------------------

// 64-byte aligned allocation; null for 0 bytes or on failure.
void* AlignedAlloc(size_t bytes);
void AlignedFree(void* memory);

// Aligned work memory owned by one user. Ensure() keeps the memory while the
// requested size is unchanged and makes it anew (contents undefined)
// otherwise; it returns null when allocation fails.
class AlignedBuffer {
 public:
  AlignedBuffer() = default;
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  ~AlignedBuffer() { Release(); }

  uint8_t* Ensure(size_t bytes);
  void Release();
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// ---- copies and borders -----------------------------------------------------

// Copies the srcSize image into dst at (left, top); every dst pixel outside
// that area repeats the nearest edge pixel of the source. dstSize must hold
// the source at that place.
void CopyReplicateBorder_8u_C4R(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst,
                                int dstStride, Size dstSize, int top, int left);
void CopyReplicateBorder_8u_C1R(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst,
                                int dstStride, Size dstSize, int top, int left);

// Copies the colour bytes of src over dst, keeping dst's alpha bytes.
void Copy_8u_AC4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi);
// Fills every pixel with the 32-bit value (alpha in the top byte).
void Set_8u_C4R(uint32_t pixel, uint8_t* dst, int dstStride, Size roi);

// ---- linear filters (read a bordered source) --------------------------------

// Rounded mean over the mask.
size_t FilterBoxBufferSize(Size roi, Mask mask);
void FilterBox_8u_AC4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                       Mask mask, uint8_t* buffer);

// Integer convolution: result = sum of kernel[r][c] * src(x + anchorX - c,
// y + anchorY - r), divided by divisor (non-zero, may be negative), rounded and
// saturated. The kernel is applied turned half round against the image, so a
// kernel written top row first with its anchor at the centre is a true
// convolution. Kernel rows are kernelSize.width integers, top row first.
size_t FilterBufferSize(Size roi);
void Filter32_8u_AC4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                      const int32_t* kernel, Size kernelSize, int anchorX, int anchorY, int divisor,
                      uint8_t* buffer);

// The fixed filters with their published kernels (centred anchor).
enum class FixedFilter {
  Gauss3x3,
  Gauss5x5,
  LowPass3x3,
  LowPass5x5,
  HighPass3x3,
  HighPass5x5,
  Laplace3x3,
  Laplace5x5,
  PrewittHoriz,
  PrewittVert,
  SobelHoriz3x3,
  SobelVert3x3,
  SobelHoriz5x5,
  SobelVert5x5,
  RobertsDown,
  RobertsUp,
};
struct FixedKernel {
  int size;     // 3 or 5
  int divisor;  // 1 for the edge filters
  int32_t taps[25];
};
// The kernel of a fixed filter, top row first.
const FixedKernel& FixedFilterKernel(FixedFilter filter);
// The border a fixed filter reads on each side of the roi (1 or 2).
int FixedFilterBorder(FixedFilter filter);
void FilterFixed_8u_AC4R(FixedFilter filter, const uint8_t* src, int srcStride, uint8_t* dst,
                         int dstStride, Size roi, uint8_t* buffer);

// ---- rank and morphology filters --------------------------------------------

// Minimum or maximum over the mask, all four channels, replicated border
// handled here: src is the unbordered image of size roi.
size_t FilterMinMaxBufferSize(Size roi, Mask mask);
void FilterMin_8u_C4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                      Mask mask, uint8_t* buffer);
void FilterMax_8u_C4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                      Mask mask, uint8_t* buffer);
// Morphology with a structuring element (width x height bytes, non-zero = in
// the element): dilation is the maximum and erosion the minimum over the
// element's cells. All four channels; replicated border handled here.
size_t MorphBufferSize(Size roi, Mask mask);
void Dilate_8u_C4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                   const uint8_t* element, Mask mask, uint8_t* buffer);
void Erode_8u_C4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                  const uint8_t* element, Mask mask, uint8_t* buffer);

// Median of each colour channel over the mask (the upper median when the mask
// has an even number of cells). Reads a bordered source.
void FilterMedian_8u_AC4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                          Mask mask);

// Adaptive Wiener filter of the colour channels over the mask, reading a
// bordered source. noise[c] is the noise power of blue, green, red in units
// of the full-scale range (0..1); 0 estimates it as the mean local variance
// of the image. Returns false and leaves dst unchanged when a level lies
// outside 0..1.
size_t FilterWienerBufferSize(Size roi, Mask mask);
bool FilterWiener_8u_AC4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                          Mask mask, const float noise[3], uint8_t* buffer);

// ---- grey and edges ---------------------------------------------------------

// Grey = 0.299 * byte 0 + 0.587 * byte 1 + 0.114 * byte 2, rounded.
void ColorToGray_8u_AC4C1R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride,
                           Size roi);

// 5 x 5 Sobel derivatives of a grey image into 16-bit results, reading a
// bordered source (2 pixels each side): the horizontal-edge filter (bottom
// minus top) and the negative vertical-edge filter (right minus left).
void FilterSobelHoriz5x5_8u16s_C1R(const uint8_t* src, int srcStride, int16_t* dst, int dstStride,
                                   Size roi);
void FilterSobelNegVert5x5_8u16s_C1R(const uint8_t* src, int srcStride, int16_t* dst,
                                     int dstStride, Size roi);

// Canny edges from x and y derivatives: L1 magnitude, non-maximum suppression
// in four direction sectors, hysteresis between low and high. Edge pixels
// become 255, the others 0. Strides of the derivatives are in bytes.
size_t CannyBufferSize(Size roi);
void Canny_16s8u_C1R(const int16_t* dx, int dxStride, const int16_t* dy, int dyStride,
                     uint8_t* dst, int dstStride, Size roi, float low, float high,
                     uint8_t* buffer);

// ---- colour -----------------------------------------------------------------

// In place: colour byte c becomes round(sum of twist[c][i] * colour byte i +
// twist[c][3]), saturated.
void ColorTwist32f_8u_AC4IR(uint8_t* img, int stride, Size roi, const float twist[3][4]);
// In place, saturating: add or subtract value[c] to or from colour byte c.
void AddC_8u_AC4IR(const uint8_t value[3], uint8_t* img, int stride, Size roi);
void SubC_8u_AC4IR(const uint8_t value[3], uint8_t* img, int stride, Size roi);
// In place: every colour byte v becomes table[v].
void LUT_8u_AC4IR(const uint8_t table[256], uint8_t* img, int stride, Size roi);
// In place: ITU-R BT.709 gamma correction (forward) or its inverse.
void GammaFwd_8u_AC4IR(uint8_t* img, int stride, Size roi);
void GammaInv_8u_AC4IR(uint8_t* img, int stride, Size roi);
// The 8-bit tables of the two corrections.
const uint8_t* GammaFwdTable();
const uint8_t* GammaInvTable();

// ---- geometry ---------------------------------------------------------------

enum class MirrorAxis { Horizontal /* rows reversed */, Vertical /* columns reversed */, Both };
// In place; the alpha bytes stay where they were.
void Mirror_8u_AC4IR(uint8_t* img, int stride, Size roi, MirrorAxis axis);

// Rotation about (centreX, centreY) by angle degrees, positive turning the
// picture counter-clockwise on screen (a point right of the centre moves up).
// Bilinear interpolation; destination pixels near the rotated outline are
// blended with what dst held (smoothed edges); pixels no source reaches stay
// as they were. Colour channels only.
void Rotate_8u_AC4R(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst, int dstStride,
                    Size dstSize, double angle, double centreX, double centreY);
// Shear: a source point (x, y) goes to (x + shx * y + xShift, y + shy * x +
// yShift); interpolation and edges as Rotate. shx * shy must not be 1.
void Shear_8u_AC4R(const uint8_t* src, int srcStride, Size srcSize, uint8_t* dst, int dstStride,
                   Size dstSize, double shx, double shy, double xShift, double yShift);

// Remap: dst(x, y) takes the source colour at (xmap(x, y), ymap(x, y)) by
// bilinear interpolation; a pixel whose source point lies outside the frame
// (0..w-1, 0..h-1) is left as it was. Colour channels only. Map strides in
// bytes.
void Remap_8u_AC4R(const uint8_t* src, int srcStride, Size srcSize, const float* xmap,
                   int xmapStride, const float* ymap, int ymapStride, uint8_t* dst, int dstStride,
                   Size dstSize);

// Square-pixel resize with linear interpolation, all four channels: the
// srcRegion of src (whose size is srcSize) is scaled onto dstRect with
// x factor dstRect.width / srcRegion.width and y factor likewise; pixel areas
// are scaled and the region's edges repeat. Only pixels inside both dstRect and
// the destination (dstSize) are written. Returns false and writes nothing when
// the region does not lie inside the source or a size is empty.
size_t ResizeLinearBufferSize(Size srcRegion, Size dstRect);
bool ResizeSqrPixelLinear_8u_C4R(const uint8_t* src, int srcStride, Size srcSize, Rect srcRegion,
                                 uint8_t* dst, int dstStride, Size dstSize, Rect dstRect,
                                 uint8_t* buffer);

// ---- noise ------------------------------------------------------------------

// Adds Gaussian noise of the given mean and standard deviation to every
// colour byte, saturating. *seed is the generator's state and is advanced.
void AddRandGauss_8u_AC4IR(uint8_t* img, int stride, Size roi, int mean, int stdDev,
                           uint32_t* seed);

}  // namespace imgops
