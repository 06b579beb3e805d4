// B grows from the centre of the frame until it fills it.
#pragma once

#include "CTransitionBase.h"

class CRoomIn : public CTransitionBase {
 public:
  static CTransitionBase* CreateInstance(int64_t duration, int width, int height, int subtype);
  using CTransitionBase::CTransitionBase;
  int Proc(unsigned char* A, unsigned char* B, int64_t t) override;
};
