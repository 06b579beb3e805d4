// Mean (box) filter over a k x k mask, colour channels.
#pragma once
#include "Effect_Base.h"

class Box final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_mask;
  BorderedCopy m_bordered;
  imgops::AlignedBuffer m_sums;  // the filter's column sums
  Box();
};
