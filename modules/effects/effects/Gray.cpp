/*
 * Replaces the three colour bytes with their mean in place, keeping the fourth byte.
 */
#include "Gray.h"

Gray::Gray() {}

int Gray::SetArgs(const EffectArgs&) { return 0; }

int Gray::GetArgs(EffectArgs&) { return 0; }

int Gray::Proc(unsigned char* frame, int width, int height) {
  if (!CheckFrame("Gray", frame, width, height)) return -1;
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = frame + 4 * i;
    // The sum is complete before any byte is overwritten, and the division truncates: 10, 20, 25
    // give 18.
    p[0] = p[1] = p[2] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
  }
  return 0;
}

Effect_Base* Gray::CreateInstance() { return new (std::nothrow) Gray; }
