// The exported transition functions of libBlendBank. No exception leaves them.
#include <climits>

#include "CTransitionBase.h"
#include "TransitionArray.h"
#include "blendbank/BlendBank.h"

extern "C" {

int GetTransitionCount() { return kTransitionRows; }

int GetTransitionID(int index) {
  if (index < 0 || index >= kTransitionRows) return -1;
  return TransitionArray[index].id;
}

int GetTransitionType(int id) {
  const TransitionRow* row = FindTransition(id);
  return row ? row->type : -1;
}

const char* GetTransitionName(int id) {
  const TransitionRow* row = FindTransition(id);
  return row ? row->name : nullptr;
}

TransitionHandle GetTransitionByID(int id, int width, int height, int64_t duration) {
  const TransitionRow* row = FindTransition(id);
  if (row == nullptr) return nullptr;
  // Frames are addressed with int byte counts by the blend.
  if (width < 1 || height < 1 || static_cast<int64_t>(width) * height > INT_MAX / 4) return nullptr;
  try {
    return row->factory(duration, width, height, row->subtype);
  } catch (...) {
    return nullptr;
  }
}

int TransitionProc(TransitionHandle handle, unsigned char* A, unsigned char* B, int64_t t) {
  auto* transition = static_cast<CTransitionBase*>(handle);
  if (transition == nullptr || A == nullptr || B == nullptr) return -1;
  try {
    transition->Proc(A, B, t);  // an unknown subtype leaves A as it was
  } catch (...) {
    return -1;
  }
  return 0;
}

void TransitionDestory(TransitionHandle handle) { delete static_cast<CTransitionBase*>(handle); }

}  // extern "C"
