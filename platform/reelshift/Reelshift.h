// libReelshift: the Basic editor's converter layer over the edit engine.
//
// It probes a file, previews one file with live edits and converts one file
// or several joined into one output, through libCutEngine_mac. No handle: one
// process-wide state, one preview or conversion at a time. Times are 64-bit
// microseconds; results 0 for success. Every function is called on the main
// thread of a Qt application; views are QWidget pointers. The records below
// are the converter's own (its media record is four bytes longer than the
// edit engine's record of the same name, ::DECODER_INFO) and live in a
// namespace of their own; only the audio stream entry is the engine's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cutengine/ConvertOpts.h"
#include "cutengine/DecoderInfo.h"

#define REELSHIFT_API extern "C" __attribute__((visibility("default")))

namespace reelshift {

#pragma pack(push, 4)

// One audio stream's entry, 56 bytes: the same record as the edit engine's.
using AudioStremInfo = ::AudioStremInfo;

// Media information of one source, 1640 bytes.
struct DECODER_INFO {
  int64_t m_Duration;  // microseconds
  int32_t m_Seekable;
  int32_t m_Can_Deinterlace;
  int32_t m_bVideoStream;  // positive when the file has a picture
  int32_t m_VideoFormat;
  int32_t m_Width;
  int32_t m_Height;
  int32_t m_CodecWidth;
  int32_t m_CodecHeight;
  int32_t m_FrameRateNum;
  int32_t m_FrameRateDen;
  int32_t m_defaultAudioStream;
  int32_t m_AudioSteamCnt;
  AudioStremInfo m_AudioStreamInfo[10];
  char m_Thumbnail[1024];
};

#pragma pack(pop)

#pragma pack(push, 1)

// One source file with its span and its edits, 2748 bytes without padding:
// an array has a stride of 2748 and may start at any address.
struct MediaItem {
  int32_t m_cbsize;  // 2748
  char m_FileName[1024];  // UTF-8, NUL-terminated
  int32_t m_MediaType;    // 0
  DECODER_INFO m_Info;
  int64_t m_MediaStartPos;  // span in the source, microseconds
  int64_t m_MediaEndPos;
  int32_t m_VideoDisable;
  int32_t m_AudioDisable;
  int32_t m_RotateAngle;  // 0, 90, 180, 270
  int32_t m_RotateFlip_X;
  int32_t m_RotateFlip_Y;
  int32_t m_cropX;  // source pixels
  int32_t m_cropY;
  int32_t m_cropW;
  int32_t m_cropH;
  int32_t m_ViewType;  // 0 original, 1 16:9, 2 4:3, 3 full
  int32_t m_satruation;
  int32_t m_brightness;
  int32_t m_Contrast;
  int32_t m_EffectID;  // 0 none, else an effects-library id
  int32_t m_audioStreamIndex;
};

#pragma pack(pop)

constexpr int32_t kMediaItemSize = 2748;
constexpr int32_t kDecoderInfoSize = 1640;
constexpr int kMaxItems = 255;

static_assert(sizeof(DECODER_INFO) == kDecoderInfoSize);
static_assert(offsetof(DECODER_INFO, m_Duration) == 0);
static_assert(offsetof(DECODER_INFO, m_Seekable) == 8);
static_assert(offsetof(DECODER_INFO, m_Can_Deinterlace) == 12);
static_assert(offsetof(DECODER_INFO, m_bVideoStream) == 16);
static_assert(offsetof(DECODER_INFO, m_VideoFormat) == 20);
static_assert(offsetof(DECODER_INFO, m_Width) == 24);
static_assert(offsetof(DECODER_INFO, m_Height) == 28);
static_assert(offsetof(DECODER_INFO, m_CodecWidth) == 32);
static_assert(offsetof(DECODER_INFO, m_CodecHeight) == 36);
static_assert(offsetof(DECODER_INFO, m_FrameRateNum) == 40);
static_assert(offsetof(DECODER_INFO, m_FrameRateDen) == 44);
static_assert(offsetof(DECODER_INFO, m_defaultAudioStream) == 48);
static_assert(offsetof(DECODER_INFO, m_AudioSteamCnt) == 52);
static_assert(offsetof(DECODER_INFO, m_AudioStreamInfo) == 56);
static_assert(offsetof(DECODER_INFO, m_Thumbnail) == 616);

static_assert(sizeof(MediaItem) == kMediaItemSize);
static_assert(alignof(MediaItem) == 1);
static_assert(offsetof(MediaItem, m_cbsize) == 0);
static_assert(offsetof(MediaItem, m_FileName) == 4);
static_assert(offsetof(MediaItem, m_MediaType) == 1028);
static_assert(offsetof(MediaItem, m_Info) == 1032);
static_assert(offsetof(MediaItem, m_MediaStartPos) == 2672);
static_assert(offsetof(MediaItem, m_MediaEndPos) == 2680);
static_assert(offsetof(MediaItem, m_VideoDisable) == 2688);
static_assert(offsetof(MediaItem, m_AudioDisable) == 2692);
static_assert(offsetof(MediaItem, m_RotateAngle) == 2696);
static_assert(offsetof(MediaItem, m_RotateFlip_X) == 2700);
static_assert(offsetof(MediaItem, m_RotateFlip_Y) == 2704);
static_assert(offsetof(MediaItem, m_cropX) == 2708);
static_assert(offsetof(MediaItem, m_cropY) == 2712);
static_assert(offsetof(MediaItem, m_cropW) == 2716);
static_assert(offsetof(MediaItem, m_cropH) == 2720);
static_assert(offsetof(MediaItem, m_ViewType) == 2724);
static_assert(offsetof(MediaItem, m_satruation) == 2728);
static_assert(offsetof(MediaItem, m_brightness) == 2732);
static_assert(offsetof(MediaItem, m_Contrast) == 2736);
static_assert(offsetof(MediaItem, m_EffectID) == 2740);
static_assert(offsetof(MediaItem, m_audioStreamIndex) == 2744);

// The last conversion's outcome (Reelshift_GetConvertResult). Incomplete: the
// output is whole but shorter, since a source ended before its span did (a
// file cut off, a header claiming more than the file holds).
enum ConvertResult { kConvertFinished = 0, kConvertCancelled = 1, kConvertIncomplete = 2 };

}  // namespace reelshift

typedef void (*ReelshiftCallback)(void);

// Probes `path`. `*out` is set to the layer's record, valid until the next
// probe. No thumbnail is written for an empty or null `thumbnail`, for one
// whose folder is missing or whose path is 1024 bytes or longer, or with the
// audio flag set; the probe itself still runs. 0, or -1 (`*out` untouched).
REELSHIFT_API int Reelshift_GetMediaInfo(const char* path, const char* thumbnail, reelshift::DECODER_INFO** out,
                                         int audioFile);

// Starts the preview of `count` items in `view` (crop editable in `cropView`
// when there is one). The layer reads the caller's items only at this start
// and when Reelshift_Render_SetCrop asks; a crop dragged in the crop view is
// written into the first item before the crop function is called. 0 or -1.
REELSHIFT_API int Reelshift_Render(reelshift::MediaItem* items, void* view, int width, int height, int count,
                                   void* cropView, int cropWidth, int cropHeight);
// Sets the first item's crop in the engine at once; on the next turn of the
// main loop every field the caller changed in its items reaches the engine.
REELSHIFT_API void Reelshift_Render_SetCrop(int x, int y, int width, int height);
REELSHIFT_API void Reelshift_SetReadCropDataFunction(ReelshiftCallback function);
REELSHIFT_API int Reelshift_RenderSeek(int64_t position);
REELSHIFT_API int Reelshift_Pause(void);
REELSHIFT_API int Reelshift_Resume(void);
// Non-zero while a preview plays or is paused.
REELSHIFT_API int Reelshift_IsEnd(void);
// Of the current preview or conversion; 0 without one.
REELSHIFT_API int64_t Reelshift_GetCurrentTime(void);
REELSHIFT_API int64_t Reelshift_GetDuration(void);
// The picture on show as x, R, G, B bytes (stride width x 4) in a buffer of
// the layer, valid until the next call: the previewed file's picture at its
// own size (shown size, crop, rotation, mirrors and colour applied), or the
// preview frame when the file shows none; writes the real size. 0, or -1
// without a picture (also when the file's picture could not be decoded: the
// preview frame never stands in for it). Waits for a decoder of its own,
// about 20 s at most: a window asks in the three steps below.
REELSHIFT_API int Reelshift_GetCurrentBitmap(unsigned char** pixels, int* width, int* height, int* unused1,
                                             int* unused2);
// Reelshift_GetCurrentBitmap in three steps, so that no window waits for a
// decoder: Begin (main thread, never waits) a request, null without a
// preview; Decode (any thread, once a request) its picture, waiting about
// 20 s at most: 0, or -1 when none came; End (main thread, after Decode
// returned) Reelshift_GetCurrentBitmap's pixels and result, and the request
// is released (null pixels, width or height only release it).
REELSHIFT_API void* Reelshift_BeginCurrentBitmap(void);
REELSHIFT_API int Reelshift_DecodeCurrentBitmap(void* request);
REELSHIFT_API int Reelshift_EndCurrentBitmap(void* request, unsigned char** pixels, int* width, int* height);
// Stops the preview or the conversion.
REELSHIFT_API void Reelshift_Abort(void);
// Frees the engine's state when neither a preview nor a conversion runs;
// otherwise does nothing. Harmless when idle or repeated.
REELSHIFT_API void Reelshift_Destory(void);

// Converts `count` items (more than one are joined) with `options`, which are
// read during the call only; `view` shows the conversion when asked to. The
// end function registered next is called exactly once, on the main thread,
// when the conversion finished, failed or was cancelled. 0 or -1.
REELSHIFT_API int Reelshift_Convert(reelshift::MediaItem* items, int count, ConvertOpts* options, void* view,
                                    int width, int height, int64_t reserved);
REELSHIFT_API void Reelshift_ConvertEndCallBack(ReelshiftCallback function);
// 1 shows the conversion in its view, 0 hides it; kept for later conversions.
REELSHIFT_API void Reelshift_ShowConvertPreview(int show);
// The last conversion's outcome: 0 finished, 1 cancelled, 2 incomplete,
// other failed; -1 before the first end. A cancelled or failed conversion
// leaves no output file.
REELSHIFT_API int Reelshift_GetConvertResult(void);
// Why the last conversion failed (also one refused at its start), or what
// ended early in an incomplete one: one line naming the file, copied into
// `text` (at most `size` bytes with its NUL). Returns its length, 0 for none.
REELSHIFT_API int Reelshift_GetConvertReason(char* text, int size);
