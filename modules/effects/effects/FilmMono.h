// Monochrome negative: colour bytes become 255 minus the grey value.
#pragma once
#include "Effect_Base.h"

class FilmMono final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  imgops::AlignedBuffer m_gray;
  FilmMono();
};
