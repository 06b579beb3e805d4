// The work of the minimum, maximum and morphology effects: the operation
// into a result image, then the result copied over the frame (all four
// channels). Result and scratch are kept across frames.
#pragma once
#include "Effect_Base.h"

enum class RankOp { Min, Max, Erode, Dilate };

class RankWork {
 public:
  // -1 when memory runs out, else 0.
  int Run(RankOp op, unsigned char* frame, int width, int height, int mask);

 private:
  imgops::AlignedBuffer m_result, m_scratch;
};
