// The conversion functions of the converter layer, its abort and its
// release.
#include <cstdio>
#include <cstring>
#include <string>

#include "EngineProject.h"
#include "LayerState.h"
#include "cutengine/CutEngine.h"

using reelshift::detail::LayerState;
using reelshift::detail::Mode;
using reelshift::detail::State;

// The old run is stopped and cleared before the arguments are checked, so a refused call also ends
// a running preview or conversion. A 0 means the conversion has started; its end arrives later
// through OnEngineMessage.
int Reelshift_Convert(reelshift::MediaItem* items, int count, ConvertOpts* options, void* view, int, int, int64_t) {
  try {
    LayerState& state = State();
    CutEngineAbort();
    reelshift::detail::ResetEngine();
    state.convertReason.clear();
    if (items == nullptr || options == nullptr) {
      state.convertReason = items == nullptr ? "No items were given to convert" : "No output settings were given";
      return -1;
    }
    if (count < 1 || count > reelshift::kMaxItems) {
      state.convertReason = std::to_string(count) + " items were given: from 1 to " +
                            std::to_string(reelshift::kMaxItems) + " can be converted at once";
      return -1;
    }
    reelshift::detail::ProjectItems project;
    if (!reelshift::detail::BuildProject(items, count, &project, &state.convertReason)) {
      reelshift::detail::ResetEngine();
      return -1;
    }
    ConvertOpts copy;
    std::memcpy(&copy, options, sizeof copy);
    // The engine takes the pair as a display aspect: 1:1 would show square.
    if (copy.settings.aspectNum == 1 && copy.settings.aspectDen == 1) {
      copy.settings.aspectNum = 0;
      copy.settings.aspectDen = 0;
    }
    state.mode = Mode::kConvert;
    // Raised before the callback is registered: a store made after that could overwrite the false
    // written by an end message, and Reelshift_Destory would then keep refusing to release.
    state.convertRunning.store(true);
    if (CutEngineConvert(&copy, view) != 0) {
      // The reason is fetched before ResetEngine, which frees the export it belongs to.
      reelshift::detail::KeepConvertReason();
      if (state.convertReason.empty())
        state.convertReason = "The conversion to " +
                              std::string(copy.settings.outputPath,
                                          ::strnlen(copy.settings.outputPath, sizeof copy.settings.outputPath)) +
                              " could not be started";
      reelshift::detail::ResetEngine();
      return -1;
    }
    state.ids = project.ids;
    CutEngineConvertSetConvertRenderShow(state.showConvertPreview);
    CutEngineSetMsgCallback(reelshift::detail::OnEngineMessage);
    return 0;
  } catch (...) {
    return -1;
  }
}

// Ends that came while no function was set stay counted in endsPending, and setting one queues
// their delivery. A null function leaves the count as it is.
void Reelshift_ConvertEndCallBack(ReelshiftCallback function) {
  State().endFunction = function;
  if (State().endsPending.load() > 0) reelshift::detail::OnMainLoop([] { reelshift::detail::DeliverEnds(); });
}

void Reelshift_ShowConvertPreview(int show) {
  LayerState& state = State();
  state.showConvertPreview = show == 1 ? 1 : 0;
  if (state.mode == Mode::kConvert) CutEngineConvertSetConvertRenderShow(state.showConvertPreview);
}

int Reelshift_GetConvertResult(void) { return State().convertResult.load(); }

// Returns the full length without the terminator, even when the copy is cut: a 40-byte reason with
// a size of 16 gives 15 bytes of text and returns 40. A null text asks for the length alone.
int Reelshift_GetConvertReason(char* text, int size) {
  const std::string& reason = State().convertReason;
  if (text != nullptr && size > 0) std::snprintf(text, static_cast<size_t>(size), "%s", reason.c_str());
  return static_cast<int>(reason.size());
}

void Reelshift_Abort(void) {
  try {
    LayerState& state = State();
    CutEngineAbort();
    state.previewRunning.store(false);
    // Once the caller's array is dropped, a SyncEdits still in the queue returns early instead of
    // reading it.
    state.items = nullptr;
  } catch (...) {
  }
}

// Does nothing while a run is marked as running. Reelshift_Abort clears that mark for a preview;
// for a conversion the engine's end message does.
void Reelshift_Destory(void) {
  try {
    LayerState& state = State();
    if (state.mode == Mode::kPreview && state.previewRunning.load()) return;
    if (state.mode == Mode::kConvert && state.convertRunning.load()) return;
    reelshift::detail::ResetEngine();
  } catch (...) {
  }
}
