// Grey picture: every colour byte becomes the mean of the three.
#pragma once
#include "Effect_Base.h"

class Gray final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  Gray();
};
