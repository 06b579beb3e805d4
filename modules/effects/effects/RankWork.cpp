/*
 * Runs one neighbourhood operation from the frame into a separate result and copies that back. The
 * detour matters because each output pixel depends on its neighbours' original values, which
 * writing in place would already have replaced.
 */
#include "RankWork.h"

#include <cstring>

int RankWork::Run(RankOp op, unsigned char* frame, int width, int height, int mask) {
  const imgops::Size roi{width, height};
  const imgops::Mask m = imgops::SquareMask(mask);
  const bool morph = op == RankOp::Erode || op == RankOp::Dilate;
  uint8_t* result = m_result.Ensure(FrameBytes(width, height));
  // The two families of operation size their scratch differently, so the size must follow the same
  // split as the switch below.
  uint8_t* scratch = m_scratch.Ensure(morph ? imgops::MorphBufferSize(roi, m)
                                            : imgops::FilterMinMaxBufferSize(roi, m));
  // Tested before any pixel is written, so a failure leaves the frame unchanged.
  if (result == nullptr || scratch == nullptr) return -1;
  const int stride = FrameStride(width);
  switch (op) {
    case RankOp::Min:
      imgops::FilterMin_8u_C4R(frame, stride, result, stride, roi, m, scratch);
      break;
    case RankOp::Max:
      imgops::FilterMax_8u_C4R(frame, stride, result, stride, roi, m, scratch);
      break;
    case RankOp::Erode:
    case RankOp::Dilate: {
      // The structuring element: a full square, made for this frame.
      uint8_t element[100];
      std::memset(element, 1, sizeof element);
      if (op == RankOp::Erode)
        imgops::Erode_8u_C4R(frame, stride, result, stride, roi, element, m, scratch);
      else
        imgops::Dilate_8u_C4R(frame, stride, result, stride, roi, element, m, scratch);
      break;
    }
  }
  std::memcpy(frame, result, FrameBytes(width, height));
  return 0;
}
