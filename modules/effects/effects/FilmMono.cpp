/*
 * Makes a grey plane from the frame and writes its inverse back to the three colour bytes, leaving
 * the fourth byte alone.
 */
#include "FilmMono.h"

FilmMono::FilmMono() {}

int FilmMono::SetArgs(const EffectArgs&) { return 0; }

// There are no arguments, so the caller's structure is left untouched.
int FilmMono::GetArgs(EffectArgs&) { return 0; }

int FilmMono::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("FilmMono", frame, width, height)) return -1;
  uint8_t* gray = m_gray.Ensure(static_cast<size_t>(width) * height);
  if (gray == nullptr) return -1;
  imgops::ColorToGray_8u_AC4C1R(frame, FrameStride(width), gray, width, imgops::Size{width, height});
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    // Grey 200 becomes 55, and black becomes 255.
    const uint8_t negative = static_cast<uint8_t>(255 - gray[i]);
    frame[4 * i] = frame[4 * i + 1] = frame[4 * i + 2] = negative;
  }
  return 0;
}

Effect_Base* FilmMono::CreateInstance() { return new (std::nothrow) FilmMono; }
