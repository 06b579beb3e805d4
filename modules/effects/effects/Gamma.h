// BT.709 gamma correction applied n times (inverse correction for negative n).
#pragma once
#include "Effect_Base.h"

class Gamma final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_steps;  // gamma steps
  int m_tableSteps = 0;
  uint8_t m_table[256] = {};
  Gamma();
};
