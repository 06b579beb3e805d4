// Colour negative: every colour byte becomes 255 minus itself.
#pragma once
#include "Effect_Base.h"

class CFilmColor final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  CFilmColor();
};
