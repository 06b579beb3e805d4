// The exported message functions: they reach the preview player and the
// export through the engine's hooks, each when it is built in and present.
#include "EngineGlobals.h"
#include "cutengine/CutEngine.h"

void CutEngineSetMsgCallback(CutEngineMsgCallback callback) {
  engine::PlayerHooks& hooks = engine::Hooks();
  if (hooks.setPlayerCallback != nullptr) hooks.setPlayerCallback(callback);
  if (hooks.setExportCallback != nullptr) hooks.setExportCallback(callback);
}

void CutEngineSetMsgHwnd(void* window) {
  engine::PlayerHooks& hooks = engine::Hooks();
  if (hooks.setPlayerMsgWindow != nullptr) hooks.setPlayerMsgWindow(window);
  if (hooks.setExportMsgWindow != nullptr) hooks.setExportMsgWindow(window);
}

void CutEngineAbort(void) {
  try {
    engine::PlayerHooks& hooks = engine::Hooks();
    if (hooks.abortPlayer != nullptr) hooks.abortPlayer();
    if (hooks.abortExport != nullptr) hooks.abortExport();
  } catch (...) {
  }
}
