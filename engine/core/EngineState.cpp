/*
 * Defines process-wide counters; item identifiers are drawn atomically from the plain integer
 * g_ItemID.
 */
#include "EngineState.h"

#include "EngineIds.h"
#include "cutengine/CutEngine.h"

int32_t i_name_count = 0;
int32_t g_ItemID = 0;

namespace engine {

// fetch_add returns the old value, hence the + 1: from 0 the first identifier is 1.
int32_t NextItemId() { return std::atomic_ref<int32_t>(g_ItemID).fetch_add(1) + 1; }
int32_t LastItemId() { return std::atomic_ref<int32_t>(g_ItemID).load(); }

std::atomic<int>& PreviewPlayerCount() {
  static std::atomic<int> count{0};
  return count;
}

}  // namespace engine

#include "XDebug.h"

CUTDESK_DEFINE_LOG_PATH("/tmp/reelshift_logfile.log");
