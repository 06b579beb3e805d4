// 3 x 3 sharpening convolution: -1 around, c in the centre, divided by c - 8.
#pragma once
#include "Effect_Base.h"

class Linear final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_centre;  // centre weight
  BorderedCopy m_bordered;
  imgops::AlignedBuffer m_sums;
  Linear();
};
