// Media information filled by a probe: the record shared by the engine, the
// editors and the "ffdec" helper. Layout is fixed (4-byte packed, 1636 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

struct AudioStremInfo {
  char m_audioStreamName[32];  // NUL-terminated stream name
  int32_t m_audioSteamId;      // handed back to "ffdec" to choose the stream
  int32_t m_bAudioStream;      // 1 when the entry describes a usable sound stream
  int32_t m_AudioFormat;       // codec code as the helper reports it
  int32_t m_SampleRate;
  int32_t m_nChannel;
  int32_t m_BitsPerSample;
};

#define MAX_AUDIO_STREAMS 10

struct DECODER_INFO {
  int64_t m_Duration;  // microseconds
  int32_t m_Seekable;
  int32_t m_bVideoStream;
  int32_t m_VideoFormat;
  int32_t m_Width;
  int32_t m_Height;
  int32_t m_CodecWidth;
  int32_t m_CodecHeight;
  int32_t m_FrameRateNum;
  int32_t m_FrameRateDen;
  int32_t m_defaultAudioStream;  // index into m_AudioStreamInfo
  int32_t m_AudioSteamCnt;       // at most MAX_AUDIO_STREAMS
  AudioStremInfo m_AudioStreamInfo[MAX_AUDIO_STREAMS];
  char m_Thumbnail[1024];  // NUL-terminated path of the thumbnail image
};

#pragma pack(pop)

static_assert(sizeof(AudioStremInfo) == 56);
static_assert(offsetof(AudioStremInfo, m_audioStreamName) == 0);
static_assert(offsetof(AudioStremInfo, m_audioSteamId) == 32);
static_assert(offsetof(AudioStremInfo, m_bAudioStream) == 36);
static_assert(offsetof(AudioStremInfo, m_AudioFormat) == 40);
static_assert(offsetof(AudioStremInfo, m_SampleRate) == 44);
static_assert(offsetof(AudioStremInfo, m_nChannel) == 48);
static_assert(offsetof(AudioStremInfo, m_BitsPerSample) == 52);

static_assert(sizeof(DECODER_INFO) == 1636);
static_assert(offsetof(DECODER_INFO, m_Duration) == 0);
static_assert(offsetof(DECODER_INFO, m_Seekable) == 8);
static_assert(offsetof(DECODER_INFO, m_bVideoStream) == 12);
static_assert(offsetof(DECODER_INFO, m_VideoFormat) == 16);
static_assert(offsetof(DECODER_INFO, m_Width) == 20);
static_assert(offsetof(DECODER_INFO, m_Height) == 24);
static_assert(offsetof(DECODER_INFO, m_CodecWidth) == 28);
static_assert(offsetof(DECODER_INFO, m_CodecHeight) == 32);
static_assert(offsetof(DECODER_INFO, m_FrameRateNum) == 36);
static_assert(offsetof(DECODER_INFO, m_FrameRateDen) == 40);
static_assert(offsetof(DECODER_INFO, m_defaultAudioStream) == 44);
static_assert(offsetof(DECODER_INFO, m_AudioSteamCnt) == 48);
static_assert(offsetof(DECODER_INFO, m_AudioStreamInfo) == 52);
static_assert(offsetof(DECODER_INFO, m_Thumbnail) == 612);
