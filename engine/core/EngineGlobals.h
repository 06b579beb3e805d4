// The engine's process-wide state: the project that is edited, previewed
// and exported, the single-file project of a one-file preview, and the hooks
// through which the editing functions reach the preview player and the export.
// Main thread.
#pragma once

class CVideoItem;
class CVideoManager;

extern CVideoManager* g_VideoManager;
extern CVideoManager* g_TempVideoManager;

namespace engine {

// Filled in by the preview player and the export when they are built into the
// engine; every hook may be missing.
struct PlayerHooks {
  void (*destroyPlayer)() = nullptr;  // deletes the preview player, when any
  void (*destroyExport)() = nullptr;  // deletes the export, when any
  bool (*playerExists)() = nullptr;
  // Asks the player to compose its current frame again and to forget which
  // item's rectangle its view shows.
  void (*requestRedraw)() = nullptr;
  // The item is about to be deleted: the player stops reading it and returns
  // once no thread of its reads it any more.
  void (*itemDeleting)(const CVideoItem* item) = nullptr;
  // A crop rectangle stored for item `id` in source pixels, given here in
  // preview units for the view.
  void (*cropChanged)(int id, int x, int y, int width, int height) = nullptr;
  // The player's and the export's share of the message functions.
  void (*setPlayerCallback)(void (*callback)(int code, int argument)) = nullptr;
  void (*setPlayerMsgWindow)(void* window) = nullptr;
  void (*abortPlayer)() = nullptr;
  void (*setExportCallback)(void (*callback)(int code, int argument)) = nullptr;
  void (*setExportMsgWindow)(void* window) = nullptr;
  void (*abortExport)() = nullptr;
};
PlayerHooks& Hooks();

bool PlayerExists();
void RequestRedraw();
// Tells the player, when any, that the item is about to be deleted.
void ItemDeleting(const CVideoItem* item);

// The project, created when absent.
CVideoManager& EnsureProject();
// Deletes the project record (its lists live on while a player or an export
// holds them).
void DestroyProject();
void DestroyTempProject();

}  // namespace engine
