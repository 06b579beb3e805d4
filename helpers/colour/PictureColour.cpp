#include "PictureColour.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include "ShareLayout.h"

namespace colour {
namespace {

// Whether the scaler should take `format` holding `colour` as full range:
// JPEG's pixel formats are full range whatever the tags say; RGB is never
// anything else, and the scaler wants it called video range.
bool IsFullRange(AVPixelFormat format, const PictureColour& colour) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  if (descriptor == nullptr || (descriptor->flags & AV_PIX_FMT_FLAG_RGB)) return false;
  switch (format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
      return true;
    default:
      return colour.fullRange();
  }
}

}  // namespace

PictureColour StandardColourFor(int width, int height) {
  PictureColour c;
  c.range = AVCOL_RANGE_MPEG;
  if (share::IsHighDefinitionSize(width, height)) {
    c.matrix = AVCOL_SPC_BT709;
    c.primaries = AVCOL_PRI_BT709;
    c.transfer = AVCOL_TRC_BT709;
  } else if (height == 576 || height == 288) {  // 625-line systems
    c.matrix = AVCOL_SPC_BT470BG;
    c.primaries = AVCOL_PRI_BT470BG;
    c.transfer = AVCOL_TRC_SMPTE170M;  // the BT.601 curve (BT.470BG's own is a plain gamma of 2.8)
  } else {
    c.matrix = AVCOL_SPC_SMPTE170M;
    c.primaries = AVCOL_PRI_SMPTE170M;
    c.transfer = AVCOL_TRC_SMPTE170M;
  }
  return c;
}

const int* ScalerCoefficients(AVColorSpace matrix) {
  // The scaler's SWS_CS_* numbers are FFmpeg's matrix numbers; it takes
  // those it does not know as BT.601.
  return sws_getCoefficients(static_cast<int>(matrix));
}

bool SameMatrix(AVColorSpace a, AVColorSpace b) {
  const int* x = ScalerCoefficients(a);
  const int* y = ScalerCoefficients(b);
  return x[0] == y[0] && x[1] == y[1] && x[2] == y[2] && x[3] == y[3];
}

SwsContext* MakeScaler(int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat, const PictureColour& from,
                       int width, int height, AVPixelFormat format, const PictureColour& to, int flags) {
  SwsContext* scaler = sws_alloc_context();
  if (scaler == nullptr) return nullptr;
  // The ranges go in before the scaler is set up, so that it chooses a path
  // that converts them (and does so at every bit depth).
  const bool set = av_opt_set_int(scaler, "srcw", sourceWidth, 0) >= 0 &&
                   av_opt_set_int(scaler, "srch", sourceHeight, 0) >= 0 &&
                   av_opt_set_int(scaler, "src_format", sourceFormat, 0) >= 0 &&
                   av_opt_set_int(scaler, "dstw", width, 0) >= 0 && av_opt_set_int(scaler, "dsth", height, 0) >= 0 &&
                   av_opt_set_int(scaler, "dst_format", format, 0) >= 0 &&
                   av_opt_set_int(scaler, "sws_flags", flags, 0) >= 0 &&
                   av_opt_set_int(scaler, "src_range", IsFullRange(sourceFormat, from) ? 1 : 0, 0) >= 0 &&
                   av_opt_set_int(scaler, "dst_range", IsFullRange(format, to) ? 1 : 0, 0) >= 0;
  if (!set || sws_init_context(scaler, nullptr, nullptr) < 0) {
    sws_freeContext(scaler);
    return nullptr;
  }
  // The matrices, with the ranges as above. Its result only says whether a
  // matrix is converted (not between two YUV formats of one matrix): nothing
  // to act on.
  constexpr int kNeutralBrightness = 0, kNeutralContrast = 1 << 16, kNeutralSaturation = 1 << 16;
  sws_setColorspaceDetails(scaler, ScalerCoefficients(from.matrix), IsFullRange(sourceFormat, from) ? 1 : 0,
                           ScalerCoefficients(to.matrix), IsFullRange(format, to) ? 1 : 0, kNeutralBrightness,
                           kNeutralContrast, kNeutralSaturation);
  return scaler;
}

}  // namespace colour
