// The preview's fixed format: frames of 406 × 258 pixels, ten pictures per
// second, sound at 22050 Hz, 2 channels, 16 bits; one tick is 100 ms.
// Overlay show rectangles are given in units of this frame at every size.
#pragma once

namespace engine {

constexpr int kPreviewWidth = 406;
constexpr int kPreviewHeight = 258;
constexpr int kPreviewFrameNum = 1;
constexpr int kPreviewFrameDen = 10;
constexpr int kPreviewSampleRate = 22050;
constexpr int kPreviewChannels = 2;
constexpr int kPreviewBits = 16;
constexpr int kPreviewTickBytes = 8820;

}  // namespace engine
