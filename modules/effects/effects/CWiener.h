// Adaptive Wiener noise filter over a k x k neighbourhood, colour channels.
#pragma once
#include "Effect_Base.h"

class CWiener final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_mask;  // mask size
  int m_noiseBlue;  // noise level blue
  int m_noiseGreen;  // noise level green
  int m_noiseRed;  // noise level red
  BorderedCopy m_bordered;
  imgops::AlignedBuffer m_scratch;
  CWiener();
};
