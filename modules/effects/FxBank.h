// libFxBank: the image effects, created by effect id and applied in place to
// 32-bit frames (bytes blue, green, red, alpha; rows of width * 4 bytes, top
// row first).
//
// The edit engine is the caller. Call order per instance: FxBank_NewInstance,
// any number of FxBank_SetEffectArgs / FxBank_GetEffectArgs / FxBank_Proc,
// then one FxBank_Destory. An instance is used by one thread at a time;
// different instances may run concurrently. No function throws.
#pragma once

#include <cstddef>
#include <cstdint>

// The arguments of every effect: each effect reads only its leading ones.
struct EffectArgs {
  int32_t arg[6];
};
static_assert(sizeof(EffectArgs) == 24);
static_assert(offsetof(EffectArgs, arg) == 0);
static_assert(offsetof(EffectArgs, arg[1]) == 4);
static_assert(offsetof(EffectArgs, arg[2]) == 8);
static_assert(offsetof(EffectArgs, arg[3]) == 12);
static_assert(offsetof(EffectArgs, arg[4]) == 16);
static_assert(offsetof(EffectArgs, arg[5]) == 20);

#define FXBANK_API extern "C" __attribute__((visibility("default")))

// The number of effects (44).
FXBANK_API int icount;

FXBANK_API int FxBank_AllEffectCount(void);
// The id of table row `index`; -1 outside 0..43.
FXBANK_API int FxBank_EffectID(int index);
// The catalogue type (0 or 6) of an effect; -1 for an unknown id.
FXBANK_API int FxBank_EffectType(int id);
// The static display name of an effect; null for an unknown id.
FXBANK_API const char* FxBank_EffectName(int id);
// A new instance with the effect's default arguments; null for an unknown id
// or when memory runs out.
FXBANK_API void* FxBank_NewInstance(int id);
// Destroys an instance; null is ignored.
FXBANK_API void FxBank_Destory(void* instance);
// -1 for a null instance or record, else the effect's result (0, or -1 for a
// refused value).
FXBANK_API int FxBank_SetEffectArgs(void* instance, EffectArgs* args);
FXBANK_API int FxBank_GetEffectArgs(void* instance, EffectArgs* args);
// Applies the effect in place: -1 for a null instance, a null frame or an
// empty size, else 0.
FXBANK_API int FxBank_Proc(void* instance, unsigned char* frame, int width, int height);
