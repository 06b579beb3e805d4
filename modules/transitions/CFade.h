// Fades from A to B: a cross-fade (subtype 0, "fade zoom") or through white
// (subtype 1, "fade brightness"). Both rewrite B as well as A.
#pragma once

#include "CTransitionBase.h"

class CFade : public CTransitionBase {
 public:
  static CTransitionBase* CreateInstance(int64_t duration, int width, int height, int subtype);
  using CTransitionBase::CTransitionBase;
  int Proc(unsigned char* A, unsigned char* B, int64_t t) override;
};
