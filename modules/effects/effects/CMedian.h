// Median over a k x k neighbourhood of each colour channel.
#pragma once
#include "Effect_Base.h"

class CMedian final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_mask;  // mask size
  BorderedCopy m_bordered;
  CMedian();
};
