// The volume and fade ramp of one timeline item's sound.
//
// Used by its item on the thread that mixes sound (the player's audio
// callback or the export thread); the setters run on the main thread and
// write plain fields read once per chunk.
#pragma once

#include <cstdint>

class CAuidoEffect {
 public:
  void Init(int sampleRate, int bitsPerSample, int channels, int64_t lengthMicros);
  void SetVideoFadeInAndOut(int fadeInSeconds, int fadeOutSeconds, int volume);
  // Positions the ramp `micros` after the item's start (ignored when negative).
  void Seek(int64_t micros);
  // Applies the gain for the current position to a chunk of 16-bit stereo
  // PCM (other formats pass unchanged) and advances the position.
  void proc(unsigned char* pcm, int bytes);

  int64_t position() const { return position_; }

 private:
  void UpdateRamp();

  int volume_ = 100;
  int fadeIn_ = 0;
  int fadeOut_ = 0;
  int64_t byteRate_ = 0;
  int64_t total_ = 0;
  int64_t position_ = 0;
  int64_t fadeInEnd_ = 0;
  int64_t fadeOutStart_ = 0;
  int channels_ = 2;
  int sampleRate_ = 22050;
  int bits_ = 16;
};
