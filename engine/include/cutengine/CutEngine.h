// The edit engine's exported interface (libCutEngine_mac).
//
// All functions are called on the main thread, except CutEngine_GetMediaInfo,
// which any thread may call, several at once. Results: 0 for success, -1 (or
// another non-zero value) for failure.
#pragma once

#include <stdint.h>

#include "cutengine/CutEngineApi.h"
#include "cutengine/DecoderInfo.h"

struct ConvertOpts;   // the export options (cutengine/ConvertOpts.h)
struct EffectArgs;    // six int32 effect arguments (the effects library's record)
struct SubtitleItem;  // the caption record (the captions library's record)

// The last identifier handed out to a timeline item or an effect, transition
// or caption instance; identifiers start at 1 and are never reused.
CUTENGINE_API int32_t g_ItemID;

// Numbers the engine's shared-memory blocks ("share-<pid>-<n>"); incremented
// before each use, so the first block of a process carries 1.
CUTENGINE_API int32_t i_name_count;

// Probes the media file at `path` through "ffdec": fills `out` and writes a
// thumbnail picture to `thumbnail` (format by its extension; "/tmp/tmp.bmp"
// when null; an empty text writes none). The picture size is the shown one
// (the container's or the picture's display matrix and the sample aspect
// applied), the stored size is in m_CodecWidth × m_CodecHeight; decoding
// delivers the pictures as shown and the thumbnail is one of them. Returns 0
// when the probe ran to its end, -1 otherwise (`out` is then untouched).
// Blocks until the probe ends (at most about 30 s). Safe on any thread and
// from several threads at once: it touches no project state, only its own
// options block and child.
// A path that is no regular file (a folder, a fifo, a device) fails at once,
// unopened.
CUTENGINE_API int CutEngine_GetMediaInfo(const char* path, const char* thumbnail, DECODER_INFO* out);

// A batch of probes: from Begin to the matching End (batches nest),
// CutEngine_GetMediaInfo answers through a few long-lived "ffdec" probe
// servers, one per usable processor and at most 8, started as they are
// needed, instead of starting a child per file; callers probe on several
// threads at once to use them. A server that dies or hangs (about 30 s) fails
// the probe it was given and is replaced. End lets the servers go (busy ones
// once their probe is answered); a probe outside a batch starts its own
// child. Main thread.
CUTENGINE_API void CutEngine_BeginMediaInfoBatch(void);
CUTENGINE_API void CutEngine_EndMediaInfoBatch(void);

// ---- Timeline editing -------------------------------------------------------
// Times are microseconds on the timeline (item start inclusive, end
// exclusive); lines are 0 main video, 1 overlay video, 2 audio and 10003 the
// captions. Results: 0 done, -1 failed; additions return the new identifier.
// Getters write through their pointers only when they return 0.

// Adds a clip (kind other than 1) or a still picture (kind 1) to a line.
CUTENGINE_API int CutEngine_AddVideo(const char* path, DECODER_INFO* info, int64_t inPoint, int64_t start,
                                     int64_t end, int line, int kind);
CUTENGINE_API int CutEngine_DelVideo(int id);
// Splits the item at timeline time t; the new second item's identifier.
CUTENGINE_API int CutEngine_splitVideo(int id, int64_t t);
CUTENGINE_API int CutEngine_SwapVideoItem(int id);
CUTENGINE_API int CutEngine_SetVideoTime(int id, int64_t inPoint, int64_t start, int64_t end);
CUTENGINE_API int CutEngine_GetVideoTime(int id, int64_t* inPoint, int64_t* start, int64_t* end);
CUTENGINE_API int CutEngine_GetItemCodeInfo(int id, DECODER_INFO* out);
// The picture item `id` shows now (while a preview or export has it active),
// at its own size: its crop at the source's shown size (no larger than the
// item decodes it), turned, mirrored, coloured and through its effects.
// 32-bit pixels, bytes blue, green, red, alpha, rows of width × 4 bytes,
// owned by the engine until the next call. 0, or -1 when the item is unknown
// or has no picture now. Main thread.
CUTENGINE_API int CutEngine_GetItemPicture(int id, void** pixels, int* width, int* height);
// The same picture in three steps, so that no window waits for the decoder
// it needs (CutEngine_GetItemPicture waits for it on its caller's thread).
// CutEngine_BeginItemPicture (main thread; never waits): a request for the
// picture item `id` shows now, at the preview's time; null when the item is
// unknown or has no picture now. CutEngine_DecodeItemPicture (any thread,
// once a request): decodes it, waiting for its decoder about 20 s at most (a
// busy machine starts one slowly); 0, or -1 when no picture came.
// CutEngine_EndItemPicture (main thread, after the decoding returned):
// composes it with the item's settings then, with CutEngine_GetItemPicture's
// pixels and results (-1 also when the decoding failed or the item is gone),
// and releases the request; null pixels, width or height only release it
// (-1).
CUTENGINE_API void* CutEngine_BeginItemPicture(int id);
CUTENGINE_API int CutEngine_DecodeItemPicture(void* request);
CUTENGINE_API int CutEngine_EndItemPicture(void* request, void** pixels, int* width, int* height);
CUTENGINE_API int CutEngine_SetTimelineItemAudioStream(int id, int stream);

CUTENGINE_API int CutEngine_SetVideoRotate(int id, int angle, int flipHorizontal, int flipVertical);
CUTENGINE_API int CutEngine_GetVideoRotate(int id, int* angle, int* flipHorizontal, int* flipVertical);
// Crop in source pixels, clamped to the source.
CUTENGINE_API int CutEngine_SetCropRect(int id, int x, int y, int width, int height);
CUTENGINE_API int CutEngine_GetCropRect(int id, int* x, int* y, int* width, int* height);
// Show rectangle of an overlay item in 406 x 258 preview units.
CUTENGINE_API int CutEngine_SetShowRect(int id, int x, int y, int width, int height);
CUTENGINE_API int CutEngine_GetShowRect(int id, int* x, int* y, int* width, int* height);
CUTENGINE_API int CutEngine_SetDisable(int id, int videoOff, int audioOff);
CUTENGINE_API int CutEngine_GetDisable(int id, int* videoOff, int* audioOff);
CUTENGINE_API int CutEngine_SetAjust(int id, int saturation, int brightness, int contrast, int aspectMode);
CUTENGINE_API int CutEngine_GetAjust(int id, int* saturation, int* brightness, int* contrast, int* aspectMode);
CUTENGINE_API int CutEngine_SetAudio(int id, int volume, int fadeIn, int fadeOut, int mute);
CUTENGINE_API int CutEngine_GetAudio(int id, int* volume, int* fadeIn, int* fadeOut, int* mute);

CUTENGINE_API int CutEngine_SetTimelineMute(int mute, int line);
CUTENGINE_API int CutEngine_GetTimelineMute(int* mute, int line);
CUTENGINE_API int CutEngine_GetTimelineItemCount(int line);
CUTENGINE_API int CutEngine_GetTimelineItemIDByIndex(int index, int line);

CUTENGINE_API int CutEngine_AddEffect(int id, int effectId, int64_t start, int64_t end);
CUTENGINE_API int CutEngine_DelEffect(int id, int instanceId);
CUTENGINE_API int CutEngine_SwapEffect(int id, int firstInstanceId, int secondInstanceId);
CUTENGINE_API int CutEngine_SetEffectArgs(int id, int instanceId, EffectArgs* args);
CUTENGINE_API int CutEngine_GetEffectArgs(int id, int instanceId, EffectArgs* args);
CUTENGINE_API int CutEngine_GetEffectCount(int id);
CUTENGINE_API int CutEngine_GetEffectInsanceID(int id, int index);
CUTENGINE_API int CutEngine_GetEffectParentID(int id, int index);

CUTENGINE_API int CutEngine_AddTranition(int type, int64_t start, int64_t end);
CUTENGINE_API int CutEngine_DelTranition(int id);
CUTENGINE_API int CutEngine_SetTranition(int id, int64_t start, int64_t end);

CUTENGINE_API int CutEngine_AddSubTitleItem(int templateId, int64_t start, int64_t end);
CUTENGINE_API int CutEngine_DelSubTitleItem(int id);
CUTENGINE_API int CutEngine_setSubTitleTime(int id, int64_t start, int64_t end);
CUTENGINE_API int CutEngine_setSubtitleEffectText(int id, const char* text);
CUTENGINE_API int CutEngine_setSubtitleEffectTextAlignment(int id, int alignment);
CUTENGINE_API int CutEngine_setSubtitleEffectFontName(int id, const char* name);
CUTENGINE_API int CutEngine_setSubtitleEffectFontSize(int id, int size);
CUTENGINE_API int CutEngine_setSubtitleEffectFontStyle(int id, int style);
CUTENGINE_API int CutEngine_setSubtitleEffectFontColor(int id, int color);
CUTENGINE_API int CutEngine_setSubtitleEffectBorderColor(int id, int color);
CUTENGINE_API int CutEngine_setSubtitleEffectShadowColor(int id, int color);
CUTENGINE_API int CutEngine_setSubtitleEffectTextPosition(int id, int x, int y);
CUTENGINE_API int CutEngine_setSubtitleEffectLineAlignment(int id, int alignment);
CUTENGINE_API int CutEngine_setSubtitleEffectVerticalAlignment(int id, int alignment);
CUTENGINE_API int CutEngine_setSubtitleEffectNoWrap(int id, int noWrap);
CUTENGINE_API int CutEngine_setSubtitleEffectTextPositionById(int id, int code);
CUTENGINE_API int CutEngine_getSubtitleEffectParam(int id, SubtitleItem* out);

// Frees the preview player, the single-file project, the project and the
// export. Identifiers continue after it.
CUTENGINE_API void CutEngineDestory(void);

// ---- Export -----------------------------------------------------------------
// Exports the project through the encoder helper "ffenc" (one process per
// output part) to the file named in `options`, showing every twentieth frame
// in `view` (a QWidget host, or null) while asked to. Deletes the preview
// player, the single-file project and the previous export first. Sets the
// options' channels to 2 (1 for the encoder "libopencore_amrnb" or the format
// "3g2"). Returns 0 once the encoder is ready and the export runs; -1 for null
// options, no project, a split part whose file already exists, or an encoder
// that fails to start within 3 s. The end comes as message 1001. Each output
// file is created new by its encoder in one step: a name that anything has
// (a file, a link, dangling or not, another export's output) is never
// written, and the export fails naming it (CutEngineConvertGetEndReason).
CUTENGINE_API int CutEngineConvert(struct ConvertOpts* options, void* view);
// The export's duration (the project's length) in µs, -1 without an export.
CUTENGINE_API int64_t CutEngineConvertGetDuration(void);
// The time the export has reached in µs, -1 without an export.
CUTENGINE_API int64_t CutEngineConvertGetCurrent(void);
// 1 shows every twentieth frame in the export's view, anything else none.
// 0, or -1 without an export.
CUTENGINE_API int CutEngineConvertSetConvertRenderShow(int flag);
// Why the export failed, or what ended early in an incomplete one, as one
// line naming the file concerned ("The disk is full: ... could not be
// written", "... is missing", "The media of ... ends at 8.000 s, ..."):
// copied into `text` (at most `size` bytes with its NUL). Returns the
// reason's length (0 while running, after a plain end or a cancel), or -1
// without an export.
CUTENGINE_API int CutEngineConvertGetEndReason(char* text, int size);

#include "cutengine/CutEngineMessages.h"
#include "cutengine/CutEngineRender.h"
