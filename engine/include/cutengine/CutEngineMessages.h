// The edit engine's messages to its caller (libCutEngine_mac).
//
// One callback slot lives in the preview player and one in the export; a new
// player or export starts without a callback, so the caller registers it
// again after every start. Every function is called on the main thread.
#pragma once

#include <stdint.h>

#include "cutengine/CutEngineApi.h"

// Engine events: code and argument.
//   1001 export ended, from the export thread; the argument says how (below);
//   1002 preview reached its end (audio thread) or was aborted (caller), 0;
//   1003 crop rectangle edited in the preview, from the main thread, item id
//        (0 when no item is edited);
//   1004 overlay show rectangle edited in the preview, main thread, item id.
typedef void (*CutEngineMsgCallback)(int code, int argument);

enum {
  CUTENGINE_MSG_CONVERT_END = 1001,
  CUTENGINE_MSG_PLAY_END = 1002,
  CUTENGINE_MSG_CROP_EDITED = 1003,
  CUTENGINE_MSG_SHOW_RECT_EDITED = 1004
};

// The argument of 1001. A failed export carries CUTENGINE_CONVERT_FAILED with
// the encoder's exit status in the low byte (128 + signal number when it was
// killed by a signal; 0 when the encoder itself ended well or never started).
// A cancelled or failed export leaves no output file of its own behind (and
// never touches one that had its name before). An incomplete
// export reached its end and its file is whole, but a clip's media ended
// before the clip did (a file cut off, or a header claiming more than the
// file holds): the clip ends there and the file is that much shorter.
// CutEngineConvertGetEndReason says why.
enum {
  CUTENGINE_CONVERT_FINISHED = 0,
  CUTENGINE_CONVERT_CANCELLED = 1,
  CUTENGINE_CONVERT_INCOMPLETE = 2,
  CUTENGINE_CONVERT_FAILED = 0x100
};

// Stores the callback in the current preview player and the current export,
// each when present. An export that ended before any callback was stored
// keeps its 1001 and sends it to the callback stored next, from the calling
// thread, before this returns.
CUTENGINE_API void CutEngineSetMsgCallback(CutEngineMsgCallback callback);
// Stores an opaque window of the caller in the current player and export;
// nothing reads it.
CUTENGINE_API void CutEngineSetMsgHwnd(void* window);
// Aborts the current preview player and the current export, each when present.
// An aborted export stops, waits for its encoder, removes the unfinished file
// and sends 1001 (CUTENGINE_CONVERT_CANCELLED) before this returns.
CUTENGINE_API void CutEngineAbort(void);
