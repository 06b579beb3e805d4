// De-noise: 3 x 3 averaging filter, colour channels.
#pragma once
#include "Effect_Base.h"

class CLowpass final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  // Accepts and ignores any values, returning 0.
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  // Private, so instances are made only through CreateInstance, on the heap.
  CLowpass();
};
