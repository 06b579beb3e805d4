#include "AuidoEffect.h"

#include <algorithm>

#include "Utils.h"

void CAuidoEffect::Init(int sampleRate, int bitsPerSample, int channels, int64_t lengthMicros) {
  sampleRate_ = sampleRate;
  bits_ = bitsPerSample;
  channels_ = channels;
  byteRate_ = static_cast<int64_t>(channels) * bitsPerSample * sampleRate / 8;
  total_ = std::max<int64_t>(0, byteRate_ * lengthMicros / 1000000);
  position_ = 0;
  UpdateRamp();
}

void CAuidoEffect::SetVideoFadeInAndOut(int fadeInSeconds, int fadeOutSeconds, int volume) {
  fadeIn_ = std::max(fadeInSeconds, 0);
  fadeOut_ = std::max(fadeOutSeconds, 0);
  volume_ = volume;
  UpdateRamp();
}

void CAuidoEffect::UpdateRamp() {
  fadeInEnd_ = std::min(fadeIn_ * byteRate_, total_);
  fadeOutStart_ = std::max(total_ - fadeOut_ * byteRate_, fadeInEnd_);
}

void CAuidoEffect::Seek(int64_t micros) {
  if (micros < 0) return;
  position_ = std::min(total_, micros * byteRate_ / 1000000);
}

void CAuidoEffect::proc(unsigned char* pcm, int bytes) {
  if (pcm == nullptr || bytes <= 0) return;
  if (channels_ == 2) {
    if (position_ < fadeInEnd_) {
      int ratio = static_cast<int>(position_ * 100 / fadeInEnd_);
      AudioVolumeAjust2(pcm, bytes, channels_, bits_, volume_, ratio, 100);
    } else if (position_ <= fadeOutStart_) {
      if (volume_ != 100) AudioVolumeAjust(pcm, bytes, channels_, bits_, volume_);
    } else {
      // Past the fade-out start: total > fade-out start here, so no zero.
      int ratio = static_cast<int>((total_ - position_) * 100 / (total_ - fadeOutStart_));
      AudioVolumeAjust2(pcm, bytes, channels_, bits_, volume_, ratio, 100);
    }
  }
  position_ = std::min(position_ + bytes, total_);
}
