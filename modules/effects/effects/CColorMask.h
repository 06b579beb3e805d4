// Keeps only some colour channels: every pixel ANDed with a 32-bit mask.
#pragma once
#include "Effect_Base.h"

class CColorMask final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  uint32_t m_mask = 0xFFFFFFFFu;
  CColorMask();
};
