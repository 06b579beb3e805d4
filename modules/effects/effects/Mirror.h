// Flips the picture top to bottom, left to right, or both; alpha stays in place.
#pragma once
#include "Effect_Base.h"

class Mirror final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_axis;  // axis
  Mirror();
};
