// B slides in over a still A from one side or corner (subtypes 0..7).
#pragma once

#include "CTransitionBase.h"

class Slide : public CTransitionBase {
 public:
  static CTransitionBase* CreateInstance(int64_t duration, int width, int height, int subtype);
  using CTransitionBase::CTransitionBase;
  int Proc(unsigned char* A, unsigned char* B, int64_t t) override;
};
