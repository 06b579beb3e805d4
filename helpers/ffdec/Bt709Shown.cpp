#include "Bt709Shown.h"

namespace ffdec {

const AVFrame* Bt709Shown::ScaledDown(const AVFrame& picture, int width, int height) {
  const auto format = static_cast<AVPixelFormat>(picture.format);
  if (!sws_isSupportedInput(format) || !sws_isSupportedOutput(format)) return nullptr;
  if (!scaler_ || picture.width != fromWidth_ || picture.height != fromHeight_ || picture.format != fromFormat_ ||
      !scaled_ || scaled_->width != width || scaled_->height != height) {
    // Same pixel format on both sides: the scaler moves no colour, it only
    // resamples the values as they are.
    scaler_.reset(sws_getContext(picture.width, picture.height, format, width, height, format, SWS_BICUBIC, nullptr,
                                 nullptr, nullptr));
    scaled_ = NewFrame();
    if (!scaler_ || !scaled_) return nullptr;
    scaled_->format = format;
    scaled_->width = width;
    scaled_->height = height;
    if (av_frame_get_buffer(scaled_.get(), 0) < 0) {
      scaler_.reset();
      return nullptr;
    }
    fromWidth_ = picture.width;
    fromHeight_ = picture.height;
    fromFormat_ = picture.format;
  }
  // Tags, times and side data of this picture (the last one's go first).
  while (scaled_->nb_side_data > 0) av_frame_remove_side_data(scaled_.get(), scaled_->side_data[0]->type);
  if (av_frame_copy_props(scaled_.get(), &picture) < 0) return nullptr;
  sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, scaled_->data, scaled_->linesize);
  return scaled_.get();
}

const AVFrame* Bt709Shown::Render(const AVFrame& picture, const colour::StreamColour& stream, int width,
                                  int height) {
  // The stream's tags stand in for those the picture lacks: a container may
  // carry them when the pictures do not.
  const AVColorTransferCharacteristic transfer =
      picture.color_trc != AVCOL_TRC_UNSPECIFIED ? picture.color_trc : stream.tags.transfer;
  const AVColorPrimaries primaries =
      picture.color_primaries != AVCOL_PRI_UNSPECIFIED ? picture.color_primaries : stream.tags.primaries;
  if (!NeedsBt709Rendering(transfer, primaries)) return nullptr;
  if (!tagged_) tagged_ = NewFrame();
  if (!tagged_ || av_frame_ref(tagged_.get(), &picture) < 0) return nullptr;
  tagged_->color_trc = transfer;
  tagged_->color_primaries = primaries;
  if (tagged_->colorspace == AVCOL_SPC_UNSPECIFIED) tagged_->colorspace = stream.tags.matrix;
  if (tagged_->color_range == AVCOL_RANGE_UNSPECIFIED) tagged_->color_range = stream.tags.range;
  // Guessed by the stream (its stored size, its codec) before the picture
  // is made smaller.
  FillRenderingTags(*tagged_, colour::SourceColourOf(picture, stream));
  const AVFrame* source = tagged_.get();
  if (width > 0 && height > 0 && int64_t{width} * height < int64_t{source->width} * source->height) {
    if (const AVFrame* smaller = ScaledDown(*source, width, height)) source = smaller;
  }
  const AVFrame* rendered = renderer_.Render(*source);
  // The decoder's picture is not held past the call.
  av_frame_unref(tagged_.get());
  return rendered;
}

}  // namespace ffdec
