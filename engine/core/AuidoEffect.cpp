/*
 * Turns a position in a clip's PCM stream into a volume ramp, with every length held in bytes.
 * Init and SetVideoFadeInAndOut each store their inputs and recompute the ramp's two borders
 * through UpdateRamp; Seek places the position, and proc picks a gain from it for each chunk and
 * moves it on.
 */
#include "AuidoEffect.h"

#include <algorithm>

#include "Utils.h"

namespace {

// a × b ÷ c without overflow, held within int64 (a clip's length may come
// from a project or a header that claims anything).
int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  const __int128 wide = static_cast<__int128>(a) * b / c;
  if (wide > INT64_MAX) return INT64_MAX;
  if (wide < INT64_MIN) return INT64_MIN;
  return static_cast<int64_t>(wide);
}

}  // namespace

void CAuidoEffect::Init(int sampleRate, int bitsPerSample, int channels, int64_t lengthMicros) {
  sampleRate_ = sampleRate;
  bits_ = bitsPerSample;
  channels_ = channels;
  byteRate_ = static_cast<int64_t>(channels) * bitsPerSample * sampleRate / 8;
  total_ = std::max<int64_t>(0, MulDiv(byteRate_, lengthMicros, 1000000));
  position_ = 0;
  UpdateRamp();
}

void CAuidoEffect::SetVideoFadeInAndOut(int fadeInSeconds, int fadeOutSeconds, int volume) {
  fadeIn_ = std::max(fadeInSeconds, 0);
  fadeOut_ = std::max(fadeOutSeconds, 0);
  volume_ = volume;
  UpdateRamp();
}

// At 176400 bytes a second, a 4 s clip with two 3 s fades has a total of 705600 and a fade-in
// ending at 529200. The fade-out would start at 176400 but is pushed to 529200, so the two never
// overlap.
void CAuidoEffect::UpdateRamp() {
  fadeInEnd_ = std::min(MulDiv(fadeIn_, byteRate_, 1), total_);
  fadeOutStart_ = std::max(total_ - std::min(MulDiv(fadeOut_, byteRate_, 1), total_), fadeInEnd_);
}

void CAuidoEffect::Seek(int64_t micros) {
  if (micros < 0) return;
  position_ = std::min(total_, MulDiv(micros, byteRate_, 1000000));
}

void CAuidoEffect::proc(unsigned char* pcm, int bytes) {
  if (pcm == nullptr || bytes <= 0) return;
  if (channels_ == 2) {
    if (position_ < fadeInEnd_) {
      int ratio = static_cast<int>(MulDiv(position_, 100, fadeInEnd_));
      AudioVolumeAjust2(pcm, bytes, channels_, bits_, volume_, ratio, 100);
    } else if (position_ <= fadeOutStart_) {
      if (volume_ != 100) AudioVolumeAjust(pcm, bytes, channels_, bits_, volume_);
    } else {
      // Past the fade-out start: total > fade-out start here, so no zero.
      int ratio = static_cast<int>(MulDiv(total_ - position_, 100, total_ - fadeOutStart_));
      AudioVolumeAjust2(pcm, bytes, channels_, bits_, volume_, ratio, 100);
    }
  }
  // Comparing what is left with the chunk avoids an overflowing sum and stops the position at the
  // total.
  position_ = total_ - position_ <= bytes ? total_ : position_ + bytes;
}
