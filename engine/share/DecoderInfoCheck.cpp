/*
 * Corrects the record in place, replacing each out-of-range value without reporting that it did.
 */
#include "DecoderInfoCheck.h"

#include <algorithm>

namespace share {

void SanitizeDecoderInfo(DECODER_INFO& info) {
  info.m_Thumbnail[sizeof info.m_Thumbnail - 1] = '\0';
  info.m_AudioSteamCnt = std::clamp(info.m_AudioSteamCnt, 0, MAX_AUDIO_STREAMS);
  // The bound is at least 1, so index 0 stands even with no streams; with 2 streams, 1 stays and 2
  // becomes 0.
  if (info.m_defaultAudioStream < 0 || info.m_defaultAudioStream >= std::max(info.m_AudioSteamCnt, 1))
    info.m_defaultAudioStream = 0;
  for (AudioStremInfo& s : info.m_AudioStreamInfo) {
    s.m_audioStreamName[sizeof s.m_audioStreamName - 1] = '\0';
    s.m_SampleRate = std::max(s.m_SampleRate, 0);
    s.m_nChannel = std::max(s.m_nChannel, 0);
    s.m_BitsPerSample = std::max(s.m_BitsPerSample, 0);
  }
  const int64_t duration = info.m_Duration;  // a packed field: copy before use
  if (duration < 0) info.m_Duration = 0;
  info.m_Width = std::max(info.m_Width, 0);
  info.m_Height = std::max(info.m_Height, 0);
  info.m_CodecWidth = std::max(info.m_CodecWidth, 0);
  info.m_CodecHeight = std::max(info.m_CodecHeight, 0);
  // Both halves are cleared together, so 25/0 becomes 0/0 and no numerator is left without a
  // usable denominator.
  if (info.m_FrameRateNum < 0 || info.m_FrameRateDen <= 0) {
    info.m_FrameRateNum = 0;
    info.m_FrameRateDen = 0;
  }
}

}  // namespace share
