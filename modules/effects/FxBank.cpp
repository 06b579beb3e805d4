// The exported functions of libFxBank over the effect table. Nothing thrown
// inside crosses them.
#include "FxBank.h"

#include "EffectList.h"

int icount = kEffectCount;

namespace {

// Undoes the conversion in FxBank_NewInstance, which turned an Effect_Base pointer into void*; the
// pointer must come from there.
Effect_Base* AsEffect(void* instance) { return static_cast<Effect_Base*>(instance); }

// Runs a call that returns int and turns any exception into -1, the same value as a refusal.
template <class F>
int Guarded(F&& f) noexcept {
  try {
    return f();
  } catch (...) {
    return -1;
  }
}

}  // namespace

int FxBank_AllEffectCount(void) { return kEffectCount; }

int FxBank_EffectID(int index) {
  if (index < 0 || index >= kEffectCount) return -1;
  return EffectList[index].id;
}

int FxBank_EffectType(int id) {
  const EffectListRow* row = FindEffect(id);
  return row != nullptr ? row->type : -1;
}

const char* FxBank_EffectName(int id) {
  const EffectListRow* row = FindEffect(id);
  return row != nullptr ? row->name : nullptr;
}

// Has its own try block because failure here is a null pointer, not the -1 that Guarded returns.
void* FxBank_NewInstance(int id) {
  try {
    return CreateEffect(id);
  } catch (...) {
    return nullptr;
  }
}

void FxBank_Destory(void* instance) { delete AsEffect(instance); }

int FxBank_SetEffectArgs(void* instance, EffectArgs* args) {
  if (instance == nullptr || args == nullptr) return -1;
  return Guarded([&] { return AsEffect(instance)->SetArgs(*args); });
}

int FxBank_GetEffectArgs(void* instance, EffectArgs* args) {
  if (instance == nullptr || args == nullptr) return -1;
  return Guarded([&] { return AsEffect(instance)->GetArgs(*args); });
}

// Only the instance is checked here; the frame and size are left to the effect's own Proc.
int FxBank_Proc(void* instance, unsigned char* frame, int width, int height) {
  if (instance == nullptr) return -1;
  return Guarded([&] { return AsEffect(instance)->Proc(frame, width, height); });
}
