// Shear of the picture about its centre, bilinear with smoothed edges, onto
// opaque black.
#pragma once
#include "Effect_Base.h"

class CShear final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;
  // Derives the shear factors from the stored arguments.
  virtual void OnParameterChanged();

 private:
  int m_horizontal;  // hundredths
  int m_vertical;
  double m_factorX = 0.0;
  double m_factorY = 0.0;
  imgops::AlignedBuffer m_result;
  CShear();
};
