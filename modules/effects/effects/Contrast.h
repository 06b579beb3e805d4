// Stretches colour values away from (or towards) mid-grey 127.
#pragma once
#include "Effect_Base.h"

class Contrast final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  int m_level;  // contrast level
  int m_tableLevel = 0;
  uint8_t m_table[256] = {};
  Contrast();
};
