#pragma once
// The size the decoder tests ask their clips' pictures at, and the bytes of one
// such 32-bit picture.
#include <cstddef>

namespace decodertest {

inline constexpr int kWidth = 320, kHeight = 240;
inline constexpr size_t kFrameBytes = kWidth * kHeight * 4;

}  // namespace decodertest
