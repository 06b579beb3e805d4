// The identifiers the engine hands out to timeline items and to effect,
// transition and caption instances: one counter for all, from 1, never reset.
#pragma once

#include <cstdint>

namespace engine {

// The next identifier (thread-safe).
int32_t NextItemId();
// The last identifier handed out.
int32_t LastItemId();

// Entries a track, an effect chain, the transition list or the caption list
// can hold.
constexpr int kMaxListEntries = 1024;

}  // namespace engine
