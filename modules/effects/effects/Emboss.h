// Relief: each colour byte minus its lower-right neighbour plus an offset.
#pragma once
#include "Effect_Base.h"

class Emboss final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_offset;  // offset
  Emboss();
};
