// The edit engine's preview functions (libCutEngine_mac); its messages are
// in cutengine/CutEngineMessages.h.
//
// Every function is called on the main thread of a Qt application; host
// views are QWidget pointers. A start replaces the current preview player;
// a new player has no message callback, so the caller registers it again
// after every start.
#pragma once

#include <stdint.h>

#include "cutengine/DecoderInfo.h"

#include "cutengine/CutEngineApi.h"
#include "cutengine/CutEngineMessages.h"

// Plays one file (mode 1) in `host`. 0 or -1.
CUTENGINE_API int CutEngine_Play(const char* path, DECODER_INFO* info, void* host, int kind);
// Plays the project (mode 0) from `start` µs to its end. 0 or -1.
CUTENGINE_API int CutEngineRender(int64_t start, void* host, void* secondHost);
// Plays the project from `start` to `end` (to the project's end when `end` is below 1).
CUTENGINE_API int CutEngineRender3(int64_t start, int64_t end, void* host, void* secondHost);
// Plays an overlay item's stretch with its show rectangle editable (mode 2).
CUTENGINE_API int CutEngineRender2(int id, void* host);
// Plays from an item's start to the project's end with its crop editable (mode 3).
CUTENGINE_API int CutEngineRender_Item(int id, int unused, void* host, void* secondHost);
// The same, ending at the item's end.
CUTENGINE_API int CutEngineRender_Item2(int id, int unused, void* host, void* secondHost);
// Does nothing; 0.
CUTENGINE_API int CutEngineRender_Item3(void);

CUTENGINE_API int CutEngineRenderPause(void);
CUTENGINE_API int CutEngineRenderResume(void);
// Seeks to `t` µs; the player goes on playing. 0 or -1.
CUTENGINE_API int CutEngineRenderSeek(int64_t t);
// µs, or -1 without a player.
CUTENGINE_API int64_t CutEngineRenderGetDuration(void);
CUTENGINE_API int64_t CutEngineRenderGetCurrent(void);
// Volume 0 to 100 (clamped); stored only.
CUTENGINE_API int CutEngineRenderSetVolume(int volume);
CUTENGINE_API int CutEngineRenderGetVolume(void);
// The current preview frame: 406 × 258 pixels, stride 1624, owned by the
// player and valid until the next call or the player's end. `order` 1 on
// entry asks for red, green, blue, alpha (and stays 1); otherwise blue,
// green, red, alpha and `order` becomes 0. 0 or -1.
CUTENGINE_API int CutEngineGetCurrentBitmap(void** pixels, int* width, int* height, int* stride, int* order);
