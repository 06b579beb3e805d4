#include "CFade.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "Effect_Base.h"
#include "Utils.h"

CTransitionBase* CFade::CreateInstance(int64_t duration, int width, int height, int subtype) {
  return new (std::nothrow) CFade(duration, width, height, subtype);
}

int CFade::Proc(unsigned char* A, unsigned char* B, int64_t time) {
  if (m_subtype != 0 && m_subtype != 1) return -1;
  const auto [t, d] = frameTime(time);
  const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
  if (m_subtype == 0) {
    // B gets the fade's alpha in every pixel and is blended over A by it.
    const unsigned char alpha = static_cast<unsigned char>(Scale(t, 255, d) & 0xFF);
    if constexpr (std::endian::native == std::endian::little) {
      // Whole pixels read and written, so the loop vectorises.
      const uint32_t alphaBits = static_cast<uint32_t>(alpha) << 24;
      for (size_t i = 0; i < pixels; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, B + i * 4, 4);
        pixel = (pixel & 0x00FFFFFFu) | alphaBits;
        std::memcpy(B + i * 4, &pixel, 4);
      }
    } else {
      for (size_t i = 0; i < pixels; ++i) B[i * 4 + 3] = alpha;
    }
    bend_32bpp_full(A, B, static_cast<int>(pixels * 4));
    return 0;
  }
  // Through white: A brightens over the first half, B comes back from white
  // over the second (the effects library's brightness step).
  const int64_t b = Scale(t, 510, d);
  if (b <= 254) {
    AddLevel(A, m_width, m_height, static_cast<int>(b));
  } else {
    AddLevel(B, m_width, m_height, static_cast<int>(510 - b));
    std::memcpy(A, B, pixels * 4);
  }
  return 0;
}
