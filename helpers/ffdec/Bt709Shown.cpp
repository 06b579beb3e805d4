#include "Bt709Shown.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace ffdec {
namespace {

// The YUV format with a chroma sample for every pixel that holds `format`'s
// values as they are: 8-bit ones in 8 bits (a JPEG format's in its own, full
// range), deeper ones in 16. A format with full chroma already, or one that
// is not planar YUV, is its own.
AVPixelFormat FullChromaFormat(AVPixelFormat format) {
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
  if (d == nullptr || (d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) || d->nb_components < 3 ||
      (d->log2_chroma_w == 0 && d->log2_chroma_h == 0))
    return format;
  if (d->comp[0].depth > 8) return AV_PIX_FMT_YUV444P16;
  const bool jpeg = format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P ||
                    format == AV_PIX_FMT_YUVJ440P || format == AV_PIX_FMT_YUVJ411P;
  return jpeg ? AV_PIX_FMT_YUVJ444P : AV_PIX_FMT_YUV444P;
}

}  // namespace

const AVFrame* Bt709Shown::ScaledDown(const AVFrame& picture, int width, int height) {
  const auto format = static_cast<AVPixelFormat>(picture.format);
  // The smaller picture keeps a chroma sample for every pixel: the change of
  // primaries goes through RGB, and chroma halved at the small size first
  // would be halved again after it (saturated colours came out many levels
  // off on a 4K picture shown at 640 x 360). The rendering subsamples it
  // once, as a player rendering the whole picture does.
  const AVPixelFormat full = FullChromaFormat(format);
  if (!sws_isSupportedInput(format) || !sws_isSupportedOutput(full)) return nullptr;
  if (!scaler_ || picture.width != fromWidth_ || picture.height != fromHeight_ || picture.format != fromFormat_ ||
      !scaled_ || scaled_->width != width || scaled_->height != height) {
    // YUV of one range on both sides: the scaler moves no colour, it only
    // resamples the values as they are.
    scaler_.reset(sws_getContext(picture.width, picture.height, format, width, height, full, SWS_BICUBIC, nullptr,
                                 nullptr, nullptr));
    scaled_ = NewFrame();
    if (!scaler_ || !scaled_) return nullptr;
    scaled_->format = full;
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
