// Changing the matrix of video-range 4:2:0 pictures in place (BT.601 to
// BT.709 and back, or from any matrix the scaler knows), which the scaler
// only does through RGB. The change is linear and leaves grey grey: chroma
// depends on chroma alone, and each luma sample moves by an amount of the
// chroma of its 2 x 2 block, so flat colours come out as exact as the
// arithmetic (14-bit fixed point). SSE2 steps, where there are, do the same
// integer arithmetic as single samples.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace colour {

class Yuv420MatrixChange {
 public:
  Yuv420MatrixChange(AVColorSpace from, AVColorSpace to);

  // False when the two matrices are the same: Apply would change nothing.
  bool changes() const { return changes_; }

  // Rewrites the Y, U and V planes of a `width` x `height` picture (chroma
  // planes of (width + 1) / 2 x (height + 1) / 2) in the second matrix.
  void Apply(uint8_t* const planes[3], const int strides[3], int width, int height);

 private:
  bool changes_ = false;
  // Luma from U and V, and each chroma from U and V, in units of 1 / 16384.
  int lumaFromU_ = 0, lumaFromV_ = 0;
  int uFromU_ = 0, uFromV_ = 0, vFromU_ = 0, vFromV_ = 0;
  bool fitsWords_ = false;  // every weight fits 16 bits: the SSE2 steps can take them
  // One chroma row's luma change per picture column, as a rise and a fall
  // (one of them 0), so that luma moves by saturating byte steps.
  std::vector<uint8_t> rise_, fall_;
};

}  // namespace colour
