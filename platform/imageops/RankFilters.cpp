/*
 * Computes window minimum, maximum and median on four-byte pixels, and erosion and dilation with
 * an arbitrary element. Minimum and maximum run as a row pass followed by a column pass through
 * the caller's buffer. Erosion and dilation take that same path when every element cell is set,
 * and otherwise combine shifted rows of a bordered copy. These repeat edge pixels outside the
 * region, whereas the median reads the real surrounding pixels and needs no buffer.
 */
#include <cstring>

#include "ImageOps.h"
#include "Internal.h"

namespace imgops {
using detail::Row;

namespace {

struct Min {
  static uint8_t Apply(uint8_t a, uint8_t b) { return a < b ? a : b; }
};
struct Max {
  static uint8_t Apply(uint8_t a, uint8_t b) { return a > b ? a : b; }
};

// Separable: a row pass over a padded copy of each row into the buffer's
// image, then a column pass with clamped row indices.
template <class Op>
void MinMax(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi, Mask mask,
            uint8_t* buffer) {
  // The first pass reads all of the source before the second writes any of dst, so the output
  // cannot disturb its own input.
  const int w = roi.width, h = roi.height;
  if (w < 1 || h < 1 || mask.width < 1 || mask.height < 1) return;
  const int n = 4 * w;
  uint8_t* rows = buffer;                                    // w x h x 4
  uint8_t* pad = buffer + static_cast<size_t>(n) * h;        // (w + mask.width - 1) x 4
  // The window of column x starts at x - anchorX, so a width of 5 with anchor 2 needs two repeated
  // pixels on each side.
  const int right = mask.width - 1 - mask.anchorX;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = Row(src, srcStride, y);
    for (int x = 0; x < mask.anchorX; ++x) std::memcpy(pad + 4 * x, s, 4);
    std::memcpy(pad + 4 * mask.anchorX, s, static_cast<size_t>(n));
    for (int x = 0; x < right; ++x) std::memcpy(pad + 4 * (mask.anchorX + w + x), s + n - 4, 4);
    uint8_t* out = rows + static_cast<size_t>(n) * y;
    // Pad pixel x + j is source column x + j - anchorX, so starting from shift 0 and folding in
    // shifts 1 to width - 1 covers the window.
    std::memcpy(out, pad, static_cast<size_t>(n));
    for (int j = 1; j < mask.width; ++j) {
      const uint8_t* p = pad + 4 * j;
      for (int i = 0; i < n; ++i) out[i] = Op::Apply(out[i], p[i]);
    }
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* d = Row(dst, dstStride, y);
    // Clamping repeats the edge rows: with anchorY 1, output row 0 uses row 0 for both i = 0 and i
    // = 1.
    std::memcpy(d, rows + static_cast<size_t>(n) * std::clamp(y - mask.anchorY, 0, h - 1),
                static_cast<size_t>(n));
    for (int i = 1; i < mask.height; ++i) {
      const uint8_t* p = rows + static_cast<size_t>(n) * std::clamp(y - mask.anchorY + i, 0, h - 1);
      for (int k = 0; k < n; ++k) d[k] = Op::Apply(d[k], p[k]);
    }
  }
}

// General structuring element: the cells that are set, each a shifted pass.
template <class Op>
void Morph(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
           const uint8_t* element, Mask mask, uint8_t* buffer) {
  const int cells = mask.width * mask.height;
  // A fully set element is a plain rectangle, which the separable path handles in about width +
  // height passes instead of width * height. A mask without cells also counts as full, and MinMax
  // returns on it at once.
  bool full = true;
  for (int i = 0; i < cells; ++i) full = full && element[i] != 0;
  if (full) return MinMax<Op>(src, srcStride, dst, dstStride, roi, mask, buffer);
  const int w = roi.width, h = roi.height;
  if (w < 1 || h < 1) return;
  // Bordered copy in the buffer, so every shifted row can be read directly.
  const Size bordered{w + mask.width - 1, h + mask.height - 1};
  const int bStride = bordered.width * 4;
  // With the anchor as top and left border, the window of pixel (x, y) starts at (x, y) in the
  // copy, so the loops below need no clamping.
  CopyReplicateBorder_8u_C4R(src, srcStride, roi, buffer, bStride, bordered, mask.anchorY,
                             mask.anchorX);
  const int n = 4 * w;
  for (int y = 0; y < h; ++y) {
    uint8_t* d = Row(dst, dstStride, y);
    bool first = true;
    for (int i = 0; i < mask.height; ++i) {
      for (int j = 0; j < mask.width; ++j) {
        if (element[i * mask.width + j] == 0) continue;
        const uint8_t* p = Row(buffer, bStride, y + i) + 4 * j;
        // The first set cell is copied rather than combined, since d still holds whatever was in
        // the destination.
        if (first) {
          std::memcpy(d, p, static_cast<size_t>(n));
          first = false;
        } else {
          for (int k = 0; k < n; ++k) d[k] = Op::Apply(d[k], p[k]);
        }
      }
    }
    if (first) std::memcpy(d, Row(src, srcStride, y), static_cast<size_t>(n));  // empty element
  }
}

}  // namespace

size_t FilterMinMaxBufferSize(Size roi, Mask mask) {
  // The image of row results plus the padded row, which takes one pixel less than the width
  // counted here.
  return static_cast<size_t>(roi.width) * 4 * roi.height +
         static_cast<size_t>(roi.width + mask.width) * 4;
}

void FilterMin_8u_C4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                      Mask mask, uint8_t* buffer) {
  MinMax<Min>(src, srcStride, dst, dstStride, roi, mask, buffer);
}

void FilterMax_8u_C4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                      Mask mask, uint8_t* buffer) {
  MinMax<Max>(src, srcStride, dst, dstStride, roi, mask, buffer);
}

size_t MorphBufferSize(Size roi, Mask mask) {
  const size_t bordered = static_cast<size_t>(roi.width + mask.width - 1) * 4 *
                          static_cast<size_t>(roi.height + mask.height - 1);
  // Which path Morph takes depends on the element's contents, not known here, so the size covers
  // both.
  return std::max(bordered, FilterMinMaxBufferSize(roi, mask));
}

void Dilate_8u_C4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                   const uint8_t* element, Mask mask, uint8_t* buffer) {
  Morph<Max>(src, srcStride, dst, dstStride, roi, element, mask, buffer);
}

void Erode_8u_C4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                  const uint8_t* element, Mask mask, uint8_t* buffer) {
  Morph<Min>(src, srcStride, dst, dstStride, roi, element, mask, buffer);
}

// Sliding histograms per colour channel along each row; the median is
// tracked by the count of window values below it.
void FilterMedian_8u_AC4R(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, Size roi,
                          Mask mask) {
  const int w = roi.width, h = roi.height;
  if (w < 1 || h < 1 || mask.width < 1 || mask.height < 1) return;
  // Zero-based position in sorted order: 4 of 9 for a 3 x 3 mask, and 2 of 4 for 2 x 2, the upper
  // of the middle pair.
  const int rank = mask.width * mask.height / 2;
  // Windows reach outside the region without clamping, so the caller must provide readable pixels
  // there: anchorX to the left, anchorY above, and the rest of the mask to the right and below.
  const uint8_t* origin = src - 4 * mask.anchorX;
  for (int y = 0; y < h; ++y) {
    const uint8_t* top = Row(origin, srcStride, y - mask.anchorY);
    uint16_t hist[3][256] = {};
    for (int i = 0; i < mask.height; ++i) {
      const uint8_t* s = Row(top, srcStride, i);
      for (int j = 0; j < mask.width; ++j)
        for (int c = 0; c < 3; ++c) ++hist[c][s[4 * j + c]];
    }
    int median[3], below[3];
    for (int c = 0; c < 3; ++c) {
      // Finds the value m with count <= rank < count + hist[m], where count is the number of
      // window values below m. Each later step restores this condition.
      int m = 0, count = 0;
      while (count + hist[c][m] <= rank) count += hist[c][m++];
      median[c] = m;
      below[c] = count;
    }
    uint8_t* d = Row(dst, dstStride, y);
    for (int x = 0;; ++x) {
      for (int c = 0; c < 3; ++c) d[4 * x + c] = static_cast<uint8_t>(median[c]);
      // Leaves before sliding, so no column beyond the last window is read.
      if (x + 1 == w) break;
      // Slide right: drop column x, take column x + mask.width.
      const uint8_t* leave = top + 4 * x;
      const uint8_t* enter = top + 4 * (x + mask.width);
      for (int i = 0; i < mask.height; ++i) {
        const ptrdiff_t off = static_cast<ptrdiff_t>(srcStride) * i;
        for (int c = 0; c < 3; ++c) {
          const uint8_t out = leave[off + c], in = enter[off + c];
          --hist[c][out];
          ++hist[c][in];
          // Only values crossing the old median's threshold matter: with median 100, replacing 90
          // by 120 lowers the count by one.
          below[c] += (in < median[c]) - (out < median[c]);
        }
      }
      for (int c = 0; c < 3; ++c) {
        // At most one of the two loops moves. With rank 4 and 5 values below, the first steps down
        // until at most 4 remain below.
        int m = median[c], count = below[c];
        const uint16_t* hc = hist[c];
        while (count > rank) count -= hc[--m];
        while (count + hc[m] <= rank) count += hc[m++];
        median[c] = m;
        below[c] = count;
      }
    }
  }
}

}  // namespace imgops
