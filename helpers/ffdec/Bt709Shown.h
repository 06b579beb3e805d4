// Pictures on their way to being shown that must be rendered in SDR BT.709
// first (Bt709Renderer.h): a picture whose transfer is PQ or HLG, or whose
// primaries are others than outputs are tagged with (its own tags, or its
// stream's where it carries none), is rendered before anything else reads
// its colour. A picture shown smaller than it was decoded is scaled down
// first, in its own colour and with a chroma sample for every pixel (the
// rendering subsamples chroma once, after the change of primaries), so the
// rendering works on the pixels shown only: a 4K phone clip in a preview
// costs the preview's size, not the clip's.
// Any other picture passes untouched and costs nothing.
#pragma once

#include "Bt709Renderer.h"
#include "Ffmpeg.h"
#include "SourceColour.h"

namespace ffdec {

class Bt709Shown {
 public:
  // `picture` rendered in SDR BT.709, at most `width` x `height` (the size
  // it will be shown at, before any turn); null when it needs no rendering,
  // or when it cannot be rendered (then it is shown as it is; Bt709Renderer
  // logs why). Tags the picture and its stream lack are guessed as a player
  // guesses them for the stream (FillRenderingTags). Valid until the next
  // call.
  const AVFrame* Render(const AVFrame& picture, const colour::StreamColour& stream, int width, int height);

 private:
  // `picture` scaled to `width` x `height` in YUV with a chroma sample for
  // every pixel (its own format where it has them), with its tags and side
  // data; null when it cannot be.
  const AVFrame* ScaledDown(const AVFrame& picture, int width, int height);

  Bt709Renderer renderer_;
  FramePtr tagged_;  // the caller's picture with its missing tags filled in
  FramePtr scaled_;
  SwsPtr scaler_;
  int fromWidth_ = 0, fromHeight_ = 0, fromFormat_ = AV_PIX_FMT_NONE;
};

}  // namespace ffdec
