/*
 * Smooths a frame with the shared fixed-filter routine, ignoring arguments and keeping nothing
 * between frames.
 */
#include "CLowpass.h"

CLowpass::CLowpass() {}

int CLowpass::SetArgs(const EffectArgs&) { return 0; }

int CLowpass::GetArgs(EffectArgs&) { return 0; }

int CLowpass::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  // Work memory lives for this frame only.
  BorderedCopy bordered;
  imgops::AlignedBuffer sums;
  // A 3 x 3 mask reaches one pixel outward, hence the border of 1.
  return RunFixedFilter(imgops::FixedFilter::LowPass3x3, 1, bordered, sums, frame, width, height);
}

Effect_Base* CLowpass::CreateInstance() { return new (std::nothrow) CLowpass; }
