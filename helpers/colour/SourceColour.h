// What a source's decoded pictures hold: a picture's own colour tags, those of
// its stream where it has none, and for the rest what players guess (mpv and
// the ffmpeg tool alike): the standard of the stream's stored size
// (StandardColourFor), except that JPEG pictures (known by their codec) are
// BT.601 in full range whatever their size, and RGB pictures and those in a
// yuvj pixel format are full range.
#pragma once

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/frame.h>
}

#include "PictureColour.h"

namespace colour {

// A picture stream's tags (from its container or headers) and what the
// guesses go by.
struct StreamColour {
  PictureColour tags;
  int width = 0, height = 0;  // stored size; 0: the picture's own
  AVCodecID codec = AV_CODEC_ID_NONE;  // tells JPEG pictures, whose pixel format does not
};

StreamColour StreamColourOf(const AVCodecParameters& stream);

// The colour `picture` holds; every field specified.
PictureColour SourceColourOf(const AVFrame& picture, const StreamColour& stream);

// Whether pictures in `format` hold RGB (or palette colours) rather than YUV.
bool IsRgbFormat(int format);

}  // namespace colour
