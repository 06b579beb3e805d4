// Morphological dilation with a full k x k element, all four channels.
#pragma once
#include "Effect_Base.h"
#include "RankWork.h"

class Dilate final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_mask;  // mask size
  RankWork m_work;
  Dilate();
};
