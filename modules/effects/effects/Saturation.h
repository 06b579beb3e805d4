// Scales each pixel's deviation from its mean grey by (2s + 255) / 256.
#pragma once
#include "Effect_Base.h"
#include "ToneSteps.h"

class Saturation final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_level;  // saturation level
  SaturationTables m_tables;
  Saturation();
};
