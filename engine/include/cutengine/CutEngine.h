// The edit engine's exported interface (libCutEngine_mac).
//
// All functions are called on the main thread. Results: 0 for success, -1
// (or another non-zero value) for failure.
#pragma once

#include <stdint.h>

#include "cutengine/DecoderInfo.h"

#ifdef __cplusplus
#define CUTENGINE_EXTERN extern "C"
#else
#define CUTENGINE_EXTERN extern
#endif
#define CUTENGINE_API CUTENGINE_EXTERN __attribute__((visibility("default")))

// Numbers the engine's shared-memory blocks ("share-<pid>-<n>"); incremented
// before each use, so the first block of a process carries 1.
CUTENGINE_API int32_t i_name_count;

// Probes the media file at `path` through "ffdec": fills `out` and writes a
// thumbnail picture to `thumbnail` (format by its extension; "/tmp/tmp.bmp"
// when null; an empty text writes none). Returns 0 when the probe ran to its
// end, -1 otherwise (`out` is then untouched). Blocks until the probe ends.
CUTENGINE_API int CutEngine_GetMediaInfo(const char* path, const char* thumbnail, DECODER_INFO* out);
