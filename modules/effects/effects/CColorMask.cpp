/*
 * Clears colour channels by ANDing each pixel with the mask that SetArgs chose by effect id; until
 * then the all-ones mask changes nothing.
 */
#include "CColorMask.h"
#include <cstring>

CColorMask::CColorMask() {}

int CColorMask::SetArgs(const EffectArgs& args) {
  // Masks by id 1060..1066 (alpha in the top byte); other values are ignored.
  static constexpr uint32_t kMasks[7] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                         0xFFFF00FFu, 0xFF00FFFFu, 0xFFFF00FFu};
  const int id = args.arg[0];
  if (id >= 1060 && id <= 1066) m_mask = kMasks[id - 1060];
  return 0;
}

int CColorMask::GetArgs(EffectArgs&) { return 0; }

int CColorMask::Proc(unsigned char* frame, int width, int height) {
  if (!UsableFrame(frame, width, height)) return -1;
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t v;
    std::memcpy(&v, frame + 4 * i, 4);
    // With id 1060 on a little-endian machine, bytes 10, 20, 30, 255 read as 0xFF1E140A and become
    // 0, 0, 30, 255.
    v &= m_mask;
    std::memcpy(frame + 4 * i, &v, 4);
  }
  return 0;
}

Effect_Base* CColorMask::CreateInstance() { return new (std::nothrow) CColorMask; }
