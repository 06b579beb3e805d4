// The transitions in their fixed order. Every lookup walks the rows in this
// order; the rows are not sorted by id.
#pragma once

#include <cstdint>

class CTransitionBase;

struct TransitionRow {
  int32_t id;
  const char* name;
  int32_t type;  // catalogue value, only reported: 1 for the two fades
  CTransitionBase* (*factory)(int64_t duration, int width, int height, int subtype);
  int32_t subtype;
};

constexpr int kTransitionRows = 17;
extern const TransitionRow TransitionArray[kTransitionRows];

// The first row with the id, or null.
const TransitionRow* FindTransition(int id);
