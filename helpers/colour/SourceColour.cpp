#include "SourceColour.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace colour {
namespace {

// JPEG and the codecs built on it (their pictures, MJPEG streams and JPEG
// stills alike, are BT.601 in full range at any size). The pixel format does
// not tell them: H.264 and HEVC decoders hand over untagged full-range 8-bit
// pictures in the same yuvj formats, and those are read by their size.
bool IsJpegCodec(AVCodecID codec) {
  switch (codec) {
    case AV_CODEC_ID_MJPEG:
    case AV_CODEC_ID_MJPEGB:
    case AV_CODEC_ID_LJPEG:
    case AV_CODEC_ID_JPEGLS:
    case AV_CODEC_ID_SP5X:
    case AV_CODEC_ID_AMV:
    case AV_CODEC_ID_THP:
    case AV_CODEC_ID_MXPEG:
    case AV_CODEC_ID_AVRN:
    case AV_CODEC_ID_SMVJPEG:
      return true;
    default:
      return false;
  }
}

// Pixel formats that are full range whatever the picture's tag says.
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
  const bool jpeg = IsJpegCodec(stream.codec);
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
