/*
 * Holds the two project pointers and the one hook table, and passes redraw and deletion notices on
 * only while a player reports that it exists.
 */
#include "EngineGlobals.h"

#include "VideoManager.h"

CVideoManager* g_VideoManager = nullptr;
CVideoManager* g_TempVideoManager = nullptr;

namespace engine {

PlayerHooks& Hooks() {
  static PlayerHooks hooks;
  return hooks;
}

bool PlayerExists() { return Hooks().playerExists != nullptr && Hooks().playerExists(); }

void RequestRedraw() {
  if (PlayerExists() && Hooks().requestRedraw != nullptr) Hooks().requestRedraw();
}

void ItemDeleting(const CVideoItem* item) {
  if (PlayerExists() && Hooks().itemDeleting != nullptr) Hooks().itemDeleting(item);
}

CVideoManager& EnsureProject() {
  if (g_VideoManager == nullptr) g_VideoManager = new CVideoManager;
  return *g_VideoManager;
}

void DestroyProject() {
  delete g_VideoManager;
  // Null again, so that the next EnsureProject creates a fresh project and a repeated call deletes
  // nothing.
  g_VideoManager = nullptr;
}

void DestroyTempProject() {
  delete g_TempVideoManager;
  g_TempVideoManager = nullptr;
}

}  // namespace engine
