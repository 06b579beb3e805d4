/*
 * Holds the work shared by the effect classes: checking a frame, copying it with borders, and
 * running a fixed filter or a level shift over it. A filter reads the bordered copy and writes to
 * the frame, so results never feed back into its input.
 */
#include "Effect_Base.h"

#include <cstdlib>

#include "XDebug.h"

bool CheckFrame(const char* className, const unsigned char* frame, int width, int height) {
  if (frame == nullptr) {
    WriteLog1(3, "%s Effect Src == NULL ", className);
    return false;
  }
  if (width < 1 || height < 1) {
    WriteLog1(3, "%s Effect Width = %d Height =%d", className, width, height);
    return false;
  }
  return true;
}

const uint8_t* BorderedCopy::Fill(const uint8_t* frame, int width, int height, int top, int left,
                                  int bottom, int right) {
  const imgops::Size size{width + left + right, height + top + bottom};
  if (size_ != size || memory_.data() == nullptr) {
    if (memory_.Ensure(static_cast<size_t>(size.width) * size.height * 4) == nullptr) {
      // Forgets the old size, so the next call tries to get memory again.
      size_ = {};
      return nullptr;
    }
    // Must be set before the copy, because stride() is computed from size_.
    size_ = size;
  }
  imgops::CopyReplicateBorder_8u_C4R(frame, FrameStride(width), imgops::Size{width, height},
                                     memory_.data(), stride(), size_, top, left);
  // Skips the border: with top and left 1 and width 10, the stride is 48 and the origin lies at
  // byte 52.
  return memory_.data() + static_cast<size_t>(stride()) * top + 4 * left;
}

int RunFixedFilter(imgops::FixedFilter filter, int border, BorderedCopy& copy,
                   imgops::AlignedBuffer& sums, unsigned char* frame, int width, int height) {
  const imgops::Size roi{width, height};
  const uint8_t* src = copy.Fill(frame, width, height, border);
  uint8_t* buffer = sums.Ensure(imgops::FilterBufferSize(roi));
  if (src == nullptr || buffer == nullptr) return -1;
  imgops::FilterFixed_8u_AC4R(filter, src, copy.stride(), frame, FrameStride(width), roi, buffer);
  return 0;
}

void AddLevel(unsigned char* frame, int width, int height, int level) {
  if (level == 0) return;
  // Limits the amount to 255 so that it fits a byte; the sign then chooses adding or subtracting.
  const uint8_t v = static_cast<uint8_t>(std::min(std::abs(level), 255));
  const uint8_t amount[3] = {v, v, v};
  if (level > 0)
    imgops::AddC_8u_AC4IR(amount, frame, FrameStride(width), imgops::Size{width, height});
  else
    imgops::SubC_8u_AC4IR(amount, frame, FrameStride(width), imgops::Size{width, height});
}
