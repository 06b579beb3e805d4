// Canny edges of the frame's grey image, drawn white on black.
#pragma once
#include "Effect_Base.h"

class Canny final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_low;   // tenths of the gradient threshold
  int m_high;
  imgops::AlignedBuffer m_gray, m_borderedGray, m_dx, m_dy, m_edges, m_scratch;
  Canny();
};
