/*
 * Inverts the colours of a frame in place, with no arguments and no state between frames.
 */
#include "CFilmColor.h"

CFilmColor::CFilmColor() {}

int CFilmColor::SetArgs(const EffectArgs&) { return 0; }

int CFilmColor::GetArgs(EffectArgs&) { return 0; }

int CFilmColor::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = frame + 4 * i;
    // XOR with 0xFF turns 200 into 55, and a second run restores it.
    p[0] ^= 0xFF;
    p[1] ^= 0xFF;
    p[2] ^= 0xFF;
  }
  return 0;
}

Effect_Base* CFilmColor::CreateInstance() { return new (std::nothrow) CFilmColor; }
