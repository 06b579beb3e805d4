// Adds a level to the colour bytes (subtracts for a negative level), saturating.
#pragma once
#include "Effect_Base.h"

class Brightness final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_level;  // level
  Brightness();
};
