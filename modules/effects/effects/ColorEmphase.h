// Strengthens colours: the Emphase colour matrix applied n times.
#pragma once
#include "Effect_Base.h"

class ColorEmphase final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_passes;  // passes
  ColorEmphase();
};
