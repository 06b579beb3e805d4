// Gaussian smoothing with the 3 x 3 or the 5 x 5 kernel, colour channels.
#pragma once
#include "Effect_Base.h"

class Guess final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_selector;  // mask selector
  BorderedCopy m_bordered;
  imgops::AlignedBuffer m_sums;
  Guess();
};
