#include "Utils.h"

#include <cstdint>
#include <cstring>

void bend_32bpp_full(unsigned char* dst, const unsigned char* src, int bytes) {
  if (dst == nullptr || src == nullptr || bytes < 4) return;
  const int pixels = bytes / 4;
  for (int i = 0; i < pixels; ++i) {
    unsigned char* d = dst + 4 * i;
    const unsigned char* s = src + 4 * i;
    const uint32_t a = s[3];
    if (a == 0) continue;
    if (a == 255) {
      std::memcpy(d, s, 4);
      continue;
    }
    // Unsigned 32-bit arithmetic: a negative difference wraps, and since
    // 2^32 leaves 1 modulo 255 the stored low byte still lands between the two.
    for (int c = 0; c < 3; ++c) {
      const uint32_t diff = static_cast<uint32_t>(s[c]) - static_cast<uint32_t>(d[c]);
      d[c] = static_cast<unsigned char>(d[c] + diff * a / 255u);
    }
  }
}

void FullBack(unsigned char* frame, int width, int height) {
  if (frame == nullptr || width <= 0 || height <= 0) return;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  const unsigned char black[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < pixels; ++i) std::memcpy(frame + 4 * i, black, 4);
}
