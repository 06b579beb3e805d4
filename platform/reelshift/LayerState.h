// The converter layer's one process-wide state and the engine message
// callback it registers after every start. Main thread, except the fields
// marked atomic, which the engine's threads write.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Reelshift.h"

namespace reelshift::detail {

enum class Mode { kIdle, kPreview, kConvert };

struct LayerState {
  Mode mode = Mode::kIdle;
  // The caller's preview items (read at the start and at each live edit),
  // the engine's item ids, effect instances (0 none) and what the engine was
  // last given of each item.
  MediaItem* items = nullptr;
  std::vector<int> ids;
  std::vector<int> effects;
  std::vector<MediaItem> shadow;
  bool settingCrop = false;   // a 1003 now comes from the layer's own crop call
  bool syncScheduled = false;
  ReelshiftCallback cropFunction = nullptr;
  ReelshiftCallback endFunction = nullptr;
  int showConvertPreview = 1;
  std::vector<unsigned char> bitmap;
  DECODER_INFO probe{};
  std::string convertReason;  // the engine's reason for the last conversion's end

  std::atomic<bool> previewRunning{false};  // cleared by 1002
  std::atomic<bool> convertRunning{false};  // cleared by 1001
  std::atomic<int> convertResult{-1};
  std::atomic<int> endsPending{0};           // 1001s not yet handed to endFunction
};

LayerState& State();

// The callback registered with the engine after each start.
void OnEngineMessage(int code, int argument);
// Runs `work` on the main thread's next turn of the event loop (at once
// when there is no application object). Any thread.
void OnMainLoop(std::function<void()> work);
// Hands pending conversion ends to the end function. Main thread.
void DeliverEnds();
// Keeps the current export's reason for its end (or for its refusal).
void KeepConvertReason();
// Frees the engine's project, player and export; the layer forgets them.
void ResetEngine();

}  // namespace reelshift::detail
