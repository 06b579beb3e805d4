// The table of effects in its fixed row order; creation walks it.
#pragma once

#include "Effect_Base.h"

struct EffectListRow {
  const char* name;
  int32_t id;
  int32_t type;  // catalogue type, reported only
  EffectFactory factory;
  const EffectArgs* defaults;  // applied after construction, or null
};

constexpr int kEffectCount = 44;
extern const EffectListRow EffectList[kEffectCount];

// The first row with that id, or null.
const EffectListRow* FindEffect(int id);
// A new instance with its row's defaults applied; null for an unknown id or
// when memory runs out.
Effect_Base* CreateEffect(int id);
