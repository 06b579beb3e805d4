// HDR pictures on their way to being shown: a picture whose transfer (its
// own, or its stream's where it carries none) is PQ or HLG is tone-mapped to
// SDR BT.709 (HdrToSdr.h) before anything else reads its colour. A picture
// shown smaller than it was decoded is scaled down first, still HDR, so the
// tone mapping works on the pixels shown only: a 4K phone clip in a preview
// costs the preview's size, not the clip's.
#pragma once

#include "Ffmpeg.h"
#include "HdrToSdr.h"
#include "SourceColour.h"

namespace ffdec {

class HdrShown {
 public:
  // `picture` rendered for SDR, at most `width` x `height` (the size it will
  // be shown at, before any turn); null when it is not HDR, or when it cannot
  // be rendered (then it is shown as it is; HdrToSdr logs why). Valid until
  // the next call.
  const AVFrame* Render(const AVFrame& picture, const colour::StreamColour& stream, int width, int height);

 private:
  // `picture` scaled to `width` x `height` in its own pixel format, with its
  // tags and side data; null when it cannot be.
  const AVFrame* ScaledDown(const AVFrame& picture, int width, int height);

  HdrToSdr converter_;
  FramePtr tagged_;  // the caller's picture with its stream's tags filled in
  FramePtr scaled_;
  SwsPtr scaler_;
  int fromWidth_ = 0, fromHeight_ = 0, fromFormat_ = AV_PIX_FMT_NONE;
};

}  // namespace ffdec
