// Bounds a DECODER_INFO read from shared memory before anything trusts it.
#pragma once

#include "cutengine/DecoderInfo.h"

namespace share {

// Terminates every string, keeps the stream count within 0..10 and the default
// stream index within the counted streams (0 otherwise), and clears negative
// sizes and durations.
void SanitizeDecoderInfo(DECODER_INFO& info);

}  // namespace share
