#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Utils.h"

namespace {

// Samples are read and written through memcpy: PCM buffers need not be
// 2-byte aligned.
inline int16_t Load16(const unsigned char* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store16(unsigned char* p, int64_t v) {
  const int16_t s = static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
  std::memcpy(p, &s, 2);
}

// Every sample becomes sample * numerator / denominator, truncated toward
// zero and saturated; for 16-bit stereo only.
void Scale(unsigned char* pcm, int bytes, int channels, int bits, int64_t numerator,
           int64_t denominator) {
  if (pcm == nullptr || bytes < 2 || channels != 2 || bits != 16 || denominator == 0) return;
  for (int i = 0; i + 1 < bytes; i += 2) Store16(pcm + i, Load16(pcm + i) * numerator / denominator);
}

}  // namespace

void AudioConbine(unsigned char* a, const unsigned char* b, int bytes, int channels,
                  int bitsPerSample) {
  if (a == nullptr || b == nullptr || bytes < 2 || bitsPerSample != 16) return;
  for (int i = 0; i + 1 < bytes; i += 2) Store16(a + i, int64_t{Load16(a + i)} + Load16(b + i));
}

void AudioVolumeAjust(unsigned char* pcm, int bytes, int channels, int bitsPerSample, int volume) {
  Scale(pcm, bytes, channels, bitsPerSample, volume, 100);
}

void AudioVolumeAjust2(unsigned char* pcm, int bytes, int channels, int bitsPerSample, int volume,
                       int numerator, int denominator) {
  Scale(pcm, bytes, channels, bitsPerSample, int64_t{numerator} * volume,
        int64_t{denominator} * 100);
}
