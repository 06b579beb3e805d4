/*
 * Replaces each pixel's colour by its mean shifted by a fixed offset per channel, leaving alpha
 * alone; there are no parameters, so both argument calls just succeed.
 */
#include "OldFilm.h"

OldFilm::OldFilm() {}

int OldFilm::SetArgs(const EffectArgs&) { return 0; }

int OldFilm::GetArgs(EffectArgs&) { return 0; }

int OldFilm::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("OldFilm", frame, width, height)) return -1;
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = frame + 4 * i;
    const int m = (p[0] + p[1] + p[2]) / 3;
    // A mean of 100 becomes 80, 115, 135; 240 becomes 220, 255, 255.
    p[0] = static_cast<uint8_t>(std::max(m - 20, 0));
    p[1] = static_cast<uint8_t>(std::min(m + 15, 255));
    p[2] = static_cast<uint8_t>(std::min(m + 35, 255));
  }
  return 0;
}

Effect_Base* OldFilm::CreateInstance() { return new (std::nothrow) OldFilm; }
