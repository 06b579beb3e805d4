#include "SourceColour.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace colour {
namespace {

bool IsJpegCodec(AVCodecID codec) {
  return codec == AV_CODEC_ID_MJPEG || codec == AV_CODEC_ID_MJPEGB || codec == AV_CODEC_ID_LJPEG ||
         codec == AV_CODEC_ID_JPEGLS;
}

bool IsJpegFormat(int format) {
  return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P ||
         format == AV_PIX_FMT_YUVJ440P || format == AV_PIX_FMT_YUVJ411P;
}

}  // namespace

bool IsRgbFormat(int format) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
  return descriptor != nullptr && (descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) != 0;
}

StreamColour StreamColourOf(const AVCodecParameters& stream) {
  StreamColour s;
  s.tags.matrix = stream.color_space;
  s.tags.range = stream.color_range;
  s.tags.primaries = stream.color_primaries;
  s.tags.transfer = stream.color_trc;
  s.width = stream.width;
  s.height = stream.height;
  s.codec = stream.codec_id;
  return s;
}

PictureColour SourceColourOf(const AVFrame& picture, const StreamColour& stream) {
  PictureColour c;
  c.matrix = picture.colorspace != AVCOL_SPC_UNSPECIFIED ? picture.colorspace : stream.tags.matrix;
  c.range = picture.color_range != AVCOL_RANGE_UNSPECIFIED ? picture.color_range : stream.tags.range;
  c.primaries = picture.color_primaries != AVCOL_PRI_UNSPECIFIED ? picture.color_primaries : stream.tags.primaries;
  c.transfer = picture.color_trc != AVCOL_TRC_UNSPECIFIED ? picture.color_trc : stream.tags.transfer;

  // A picture decoded smaller (a photograph shrunk while decoded) keeps the
  // standard of its stored size.
  const int width = stream.width > 0 ? stream.width : picture.width;
  const int height = stream.height > 0 ? stream.height : picture.height;
  const PictureColour standard = StandardColourFor(width, height);
  const bool jpeg = IsJpegFormat(picture.format) || IsJpegCodec(stream.codec);
  const bool rgb = IsRgbFormat(picture.format);
  if (c.matrix == AVCOL_SPC_UNSPECIFIED || c.matrix == AVCOL_SPC_RESERVED)
    c.matrix = rgb ? AVCOL_SPC_RGB : jpeg ? AVCOL_SPC_BT470BG : standard.matrix;
  // JPEG pixel formats are full range whatever is tagged.
  if (IsJpegFormat(picture.format) || rgb) c.range = AVCOL_RANGE_JPEG;
  if (c.range == AVCOL_RANGE_UNSPECIFIED) c.range = jpeg ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
  if (c.primaries == AVCOL_PRI_UNSPECIFIED || c.primaries == AVCOL_PRI_RESERVED0 || c.primaries == AVCOL_PRI_RESERVED)
    c.primaries = standard.primaries;
  if (c.transfer == AVCOL_TRC_UNSPECIFIED || c.transfer == AVCOL_TRC_RESERVED0 || c.transfer == AVCOL_TRC_RESERVED)
    c.transfer = standard.transfer;
  return c;
}

}  // namespace colour
