// The pixel operations written one byte at a time, as the libraries first
// had them: the reference the vector forms must match byte for byte. Used by
// the blend, brightness and cross-fade tests; header only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pixelref {

// src over dst by src's alpha, `bytes` bytes; towards a darker source the
// result is what 32-bit arithmetic on the wrapped negative difference gives,
// except that it never steps past the destination (the wrap once turned a
// white pixel under a source one level darker, at alpha 1, black).
inline void Blend(unsigned char* dst, const unsigned char* src, int bytes) {
  if (dst == nullptr || src == nullptr || bytes < 4) return;
  for (int i = 0; i < bytes / 4; ++i) {
    unsigned char* d = dst + 4 * i;
    const unsigned char* s = src + 4 * i;
    const uint32_t a = s[3];
    if (a == 0) continue;
    if (a == 255) {
      std::memcpy(d, s, 4);
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      const uint32_t diff = static_cast<uint32_t>(s[c]) - static_cast<uint32_t>(d[c]);
      const unsigned char wrapped = static_cast<unsigned char>(d[c] + diff * a / 255u);
      d[c] = s[c] < d[c] && (wrapped > d[c] || wrapped < s[c]) ? d[c] : wrapped;
    }
  }
}

// Adds level (-255..255) to the three colour bytes of each pixel, saturating;
// alpha and the bytes past each row's pixels untouched.
inline void AddLevel(uint8_t* img, int stride, int width, int height, int level) {
  const int v = std::min(level < 0 ? -level : level, 255);
  for (int y = 0; y < height; ++y) {
    uint8_t* p = img + static_cast<ptrdiff_t>(stride) * y;
    for (int i = 0; i < 4 * width; ++i) {
      if ((i & 3) == 3) continue;
      p[i] = static_cast<uint8_t>(level > 0 ? std::min(p[i] + v, 255) : std::max(p[i] - v, 0));
    }
  }
}

}  // namespace pixelref
