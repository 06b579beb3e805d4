// Additive Gaussian noise on the colour bytes; the generator's seed is shared
// by every instance of the process and advances with each frame.
#pragma once
#include "Effect_Base.h"

class CRand final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_flag;    // stored only
  int m_mean;
  int m_stdDev;
  CRand();
};
