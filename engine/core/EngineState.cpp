#include "EngineState.h"

#include "cutengine/CutEngine.h"

int32_t i_name_count = 0;

namespace engine {

std::atomic<int>& PreviewPlayerCount() {
  static std::atomic<int> count{0};
  return count;
}

}  // namespace engine

#include "XDebug.h"

CUTDESK_DEFINE_LOG_PATH("/tmp/reelshift_logfile.log");
