// The converter of decoded sound to the delivered format (16-bit interleaved
// at the requested rate and channel count) for the sound of one decoder.
#pragma once

#include <string>

#include "Ffmpeg.h"

namespace ffdec {

// A converter for sound shaped like `frame`, ready for use, or null with the
// reason in `why`. The sound library mixes the channels of a standard layout
// itself; any other count or order (9 or 32 channels, an unknown order) is
// mixed down by an explicit matrix: input channel i goes to output channel
// i mod `channels`, each output the mean of its inputs. A mono source plays at
// its own level on every output channel.
SwrPtr MakeSoundConverter(const AVFrame& frame, int rate, int channels, std::string* why);

}  // namespace ffdec
