// Rotation about the frame's centre, counter-clockwise for positive angles,
// bilinear with smoothed edges; uncovered pixels turn black, alpha stays.
#pragma once
#include "Effect_Base.h"

class Rotate final : public Effect_Base {
 public:
  static Effect_Base* CreateInstance();
  int Proc(unsigned char* frame, int width, int height) override;
  int SetArgs(const EffectArgs& args) override;
  int GetArgs(EffectArgs& args) override;

 private:
  double m_angle;  // degrees
  imgops::AlignedBuffer m_result;
  Rotate();
};
