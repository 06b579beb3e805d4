// Edge and smoothing filters chosen by operator number, colour channels.
#pragma once
#include "Effect_Base.h"

class EdgeDetect final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_operator;  // operator number
  BorderedCopy m_bordered;
  imgops::AlignedBuffer m_sums;
  EdgeDetect();
};
