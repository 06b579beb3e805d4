// Copies between the converter's media record (1640 bytes) and the edit
// engine's (1636 bytes, without m_Can_Deinterlace). Any thread.
#pragma once

#include "Reelshift.h"
#include "cutengine/DecoderInfo.h"

namespace reelshift::detail {

void FromEngine(const ::DECODER_INFO& engine, reelshift::DECODER_INFO* out);
void ToEngine(const reelshift::DECODER_INFO& info, ::DECODER_INFO* out);

}  // namespace reelshift::detail
