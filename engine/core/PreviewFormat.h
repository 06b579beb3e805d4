// The preview's fixed format: frames of 406 × 258 pixels, thirty pictures per
// second (the common clip rate, so that a 30 fps clip shows every frame),
// sound at 22050 Hz, 2 channels, 16 bits; one tick is 1/30 s, 735 sample
// frames. Overlay show rectangles are given in units of this frame at every
// size.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kPreviewWidth = 406;
constexpr int kPreviewHeight = 258;
constexpr int kPreviewFrameNum = 1;
constexpr int kPreviewFrameDen = 30;
constexpr int kPreviewSampleRate = 22050;
constexpr int kPreviewChannels = 2;
constexpr int kPreviewBits = 16;
constexpr int kPreviewTickFrames = kPreviewSampleRate * kPreviewFrameNum / kPreviewFrameDen;
constexpr int kPreviewTickBytes = kPreviewTickFrames * kPreviewChannels * kPreviewBits / 8;
static_assert(kPreviewTickFrames * kPreviewFrameDen == kPreviewSampleRate * kPreviewFrameNum,
              "a tick is a whole number of sample frames");
static_assert(kPreviewTickBytes == 2940);

// The time of tick `index` in µs (truncated: a tick is not a whole number of
// µs).
constexpr int64_t PreviewTickTime(int64_t index) { return index * 1000000 * kPreviewFrameNum / kPreviewFrameDen; }
// The last tick at or before `t` µs; the time of a tick gives that tick back
// (the 1 µs makes up for the truncation of its time).
constexpr int64_t PreviewTickIndex(int64_t t) { return (t + 1) * kPreviewFrameDen / (int64_t{1000000} * kPreviewFrameNum); }
static_assert(PreviewTickIndex(PreviewTickTime(1)) == 1 && PreviewTickIndex(PreviewTickTime(119)) == 119 &&
              PreviewTickIndex(PreviewTickTime(119) - 1) == 118 && PreviewTickIndex(3950000) == 118);

}  // namespace engine
