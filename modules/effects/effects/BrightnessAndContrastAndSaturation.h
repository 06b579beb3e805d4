// The engine's per-clip colour adjustment: brightness, then saturation and
// contrast in one pass.
#pragma once
#include "Effect_Base.h"

class BrightnessAndContrastAndSaturation final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_brightness;
  int m_contrast;
  int m_saturation;
  BrightnessAndContrastAndSaturation();
};
