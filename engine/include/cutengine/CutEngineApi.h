// How the edit engine marks its exported functions: unmangled names with
// default visibility (everything else in the library stays hidden).
#pragma once

#ifdef __cplusplus
#define CUTENGINE_EXTERN extern "C"
#else
#define CUTENGINE_EXTERN extern
#endif
#define CUTENGINE_API CUTENGINE_EXTERN __attribute__((visibility("default")))
