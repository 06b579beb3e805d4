#include "ShownPicture.h"

#include <cstring>

#include "ShareLayout.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace ffdec {
namespace {

constexpr uint8_t kBlankGrey = 0x80;

// Rows of a plane of working pixels: whole multiples of 64 bytes, so that
// every row starts aligned for the scaler's vector steps.
int PlaneStride(int width) { return (width + 63) / 64 * 64; }

FramePtr NewPictureFrame(int width, int height) {
  FramePtr frame = NewFrame();
  if (!frame || width <= 0 || height <= 0) return nullptr;
  frame->format = AV_PIX_FMT_BGRA;
  frame->width = width;
  frame->height = height;
  // Rows without padding: the converter writes width × 4 bytes a row.
  if (av_frame_get_buffer(frame.get(), 1) < 0 || frame->linesize[0] != width * 4) return nullptr;
  return frame;
}

}  // namespace

void ShownPictureConverter::Setup(const PictureTurn& orientation, int width, int height, int32_t format,
                                  const colour::StreamColour& stream) {
  orientation_ = orientation;
  width_ = width;
  height_ = height;
  format_ = format;
  stream_ = stream;
  target_ = colour::StandardColourFor(width, height);
  TurnedSize(orientation, width, height, uprightWidth_, uprightHeight_);
  scaler_.reset();
  upright_.clear();
  const int64_t bytes = share::PictureBytes(format, width, height);
  if (!orientation.IsIdentity() && bytes > 0) upright_.resize(static_cast<size_t>(bytes));
}

bool ShownPictureConverter::EnsureScaler(const AVFrame& picture, const colour::PictureColour& source) {
  if (scaler_ && picture.width == scaledWidth_ && picture.height == scaledHeight_ &&
      picture.format == scaledFormat_ && source == scaledColour_)
    return true;
  const bool planar = format_ == kPictureYuv420;
  colour::PictureColour written;  // 32-bit pixels: RGB
  AVColorSpace matrixAfter = source.matrix;
  if (planar) {
    written = target_;
    if (!colour::IsRgbFormat(picture.format)) {
      // The scaler converts the range alone (between two matrices it would
      // go through RGB); the matrix changes after it.
      written.matrix = source.matrix;
      matrixAfter = target_.matrix;
    }
  }
  matrixChange_ = colour::Yuv420MatrixChange(source.matrix, matrixAfter);
  // A YUV picture resized into 32-bit pixels is scaled into planar RGB, then
  // packed: the scaler's packed output shares each pair's chroma through a
  // table whose green is a level or two low, so a neutral grey came out
  // tinted (U and V 129 once written as 4:2:0 again) and darker. At its own
  // size the scaler's direct conversion keeps grey grey, and is the fastest.
  const bool resized = picture.width != uprightWidth_ || picture.height != uprightHeight_;
  const bool throughPlanarRgb = !planar && resized && !colour::IsRgbFormat(picture.format);
  const AVPixFmtDescriptor* from = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
  const bool alpha = from != nullptr && (from->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
  const AVPixelFormat scaledTo = planar             ? AV_PIX_FMT_YUV420P
                                 : throughPlanarRgb ? (alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP)
                                                    : AV_PIX_FMT_BGRA;
  // Scaling to 4:2:0 does what the ffmpeg tool's scaler does by default.
  scaler_.reset(colour::MakeScaler(picture.width, picture.height, static_cast<AVPixelFormat>(picture.format), source,
                                   uprightWidth_, uprightHeight_, scaledTo, written,
                                   planar ? SWS_BICUBIC : SWS_BILINEAR));
  packer_.reset();
  planarRgb_.clear();
  if (throughPlanarRgb) {
    packer_.reset(sws_getContext(uprightWidth_, uprightHeight_, scaledTo, uprightWidth_, uprightHeight_,
                                 AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr));
    planarRgb_.resize(static_cast<size_t>(PlaneStride(uprightWidth_)) * uprightHeight_ * (alpha ? 4 : 3));
    // A scaler into planes is never used without what packs them.
    if (!packer_) scaler_.reset();
  }
  scaledWidth_ = picture.width;
  scaledHeight_ = picture.height;
  scaledFormat_ = picture.format;
  scaledColour_ = source;
  return scaler_ != nullptr;
}

bool ShownPictureConverter::Convert(const AVFrame& decoded, uint8_t* into) {
  // Every decoded picture is read here first: a picture that must be
  // rendered before it can be scaled (high dynamic range, other primaries)
  // is swapped for its rendering at this point, before its colour is read.
  const AVFrame* rendered = bt709_.Render(decoded, stream_, uprightWidth_, uprightHeight_);
  const AVFrame& picture = rendered != nullptr ? *rendered : decoded;
  const colour::PictureColour source = colour::SourceColourOf(picture, stream_);
  if (picture.data[0] == nullptr || !EnsureScaler(picture, source)) {
    share::FillBlack(format_, into, width_, height_);  // black rather than an old picture
    return false;
  }
  const bool turned = !orientation_.IsIdentity();
  uint8_t* upright = turned ? upright_.data() : into;
  if (format_ != kPictureYuv420) {
    // FFmpeg's x86 colour converters (used when only the colour changes, as
    // for an HDR picture already rendered at this size) write a row in
    // groups of 8 pixels and leave the last width % 8 pixels unwritten when
    // the row's stride has no room for a whole group: a 406-pixel row lost
    // its right 6. Rows of such a width are written with room, then copied.
    const int rowPixels = (uprightWidth_ + 7) / 8 * 8;
    const size_t rowBytes = static_cast<size_t>(uprightWidth_) * 4;
    uint8_t* planes[4] = {upright, nullptr, nullptr, nullptr};
    int strides[4] = {uprightWidth_ * 4, 0, 0, 0};
    if (rowPixels != uprightWidth_) {
      const size_t roomyBytes = static_cast<size_t>(rowPixels) * 4 * uprightHeight_;
      if (roomyRows_.size() < roomyBytes) roomyRows_.resize(roomyBytes);  // once per size
      planes[0] = roomyRows_.data();
      strides[0] = rowPixels * 4;
    }
    if (packer_) {
      // Planes of green, blue, red (and alpha), one after another.
      const int stride = PlaneStride(uprightWidth_);
      const size_t plane = static_cast<size_t>(stride) * uprightHeight_;
      uint8_t* rgb[4] = {};
      int rgbStrides[4] = {};
      for (size_t i = 0; i < planarRgb_.size() / plane; ++i) {
        rgb[i] = planarRgb_.data() + i * plane;
        rgbStrides[i] = stride;
      }
      sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, rgb, rgbStrides);
      sws_scale(packer_.get(), rgb, rgbStrides, 0, uprightHeight_, planes, strides);
    } else {
      sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
    }
    if (rowPixels != uprightWidth_) {
      for (int y = 0; y < uprightHeight_; ++y)
        std::memcpy(upright + rowBytes * y, roomyRows_.data() + static_cast<size_t>(strides[0]) * y, rowBytes);
    }
    if (turned) TurnPixels(upright, uprightWidth_, uprightHeight_, orientation_, into);
    return true;
  }
  const int cw = uprightWidth_ / 2, ch = uprightHeight_ / 2;
  const size_t luma = static_cast<size_t>(uprightWidth_) * uprightHeight_, chroma = static_cast<size_t>(cw) * ch;
  uint8_t* planes[4] = {upright, upright + luma, upright + luma + chroma, nullptr};
  int strides[4] = {uprightWidth_, cw, cw, 0};
  sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
  matrixChange_.Apply(planes, strides, uprightWidth_, uprightHeight_);
  if (turned) {
    // Each plane turns on its own: the chroma planes are the luma's halved.
    TurnPlane(planes[0], uprightWidth_, uprightHeight_, orientation_, into);
    TurnPlane(planes[1], cw, ch, orientation_, into + luma);
    TurnPlane(planes[2], cw, ch, orientation_, into + luma + chroma);
  }
  return true;
}

FramePtr ShownPicture(const AVFrame& decoded, const PictureTurn& orientation, int width, int height,
                      const colour::StreamColour& stream) {
  FramePtr frame = NewPictureFrame(width, height);
  if (!frame) return nullptr;
  ShownPictureConverter converter;
  converter.Setup(orientation, width, height, kPictureBgra, stream);
  if (!converter.Convert(decoded, frame->data[0])) return nullptr;
  return frame;
}

FramePtr BlankPicture(int width, int height) {
  FramePtr frame = NewPictureFrame(width, height);
  if (!frame) return nullptr;
  uint8_t* pixels = frame->data[0];
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i, pixels += 4) {
    pixels[0] = pixels[1] = pixels[2] = kBlankGrey;
    pixels[3] = 0xFF;
  }
  return frame;
}

}  // namespace ffdec
