// Helpers shared by the operations' sources; not part of the public header.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace imgops::detail {

inline uint8_t* Row(uint8_t* base, int stride, int y) {
  return base + static_cast<ptrdiff_t>(stride) * y;
}
inline const uint8_t* Row(const uint8_t* base, int stride, int y) {
  return base + static_cast<ptrdiff_t>(stride) * y;
}
template <class T>
T* RowT(T* base, int stride, int y) {
  using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + static_cast<ptrdiff_t>(stride) * y);
}

inline uint8_t Sat8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Rounded division of non-negative values below 2^24 by a positive divisor,
// exact, without a division instruction: q = ((u + d/2) * m) >> 32 with
// m = floor(2^32 / d) + 1.
struct RoundingDivider {
  explicit RoundingDivider(uint32_t d)
      : half(d / 2), magic((uint64_t{1} << 32) / d + 1), one(d == 1) {}
  uint32_t half;
  uint64_t magic;
  bool one;
  uint32_t operator()(uint32_t u) const {
    return one ? u : static_cast<uint32_t>(((uint64_t{u} + half) * magic) >> 32);
  }
};

// Unaligned-safe 32-bit pixel access (frames need not be 4-byte aligned).
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Alpha kept from dst, colour from value.
inline uint32_t KeepAlpha(uint32_t dst, uint32_t colour) {
  return (dst & 0xFF000000u) | (colour & 0x00FFFFFFu);
}

}  // namespace imgops::detail
