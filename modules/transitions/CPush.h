// B pushes A out of the frame from one side (subtypes 0..3).
#pragma once

#include "CTransitionBase.h"

class CPush : public CTransitionBase {
 public:
  static CTransitionBase* CreateInstance(int64_t duration, int width, int height, int subtype);
  using CTransitionBase::CTransitionBase;
  int Proc(unsigned char* A, unsigned char* B, int64_t t) override;
};
