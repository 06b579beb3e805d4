// Process-wide engine state shared by the engine's parts.
#pragma once

#include <atomic>

namespace engine {

// Preview players alive in this process. A decoder started while none exists
// serves an export, whose reads never give up early.
std::atomic<int>& PreviewPlayerCount();

}  // namespace engine
