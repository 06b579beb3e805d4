// Sepia-like old film tint from the mean of the colour bytes.
#pragma once
#include "Effect_Base.h"

class OldFilm final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  OldFilm();
};
