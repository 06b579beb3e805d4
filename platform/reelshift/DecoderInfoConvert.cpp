/*
 * Converts a media record between two layouts that differ by one field, by copying the bytes
 * before and after that field as two blocks.
 */
#include "DecoderInfoConvert.h"

#include <cstring>

namespace reelshift::detail {
namespace {
// Both records agree up to m_Seekable and again from m_bVideoStream on.
constexpr size_t kHead = offsetof(::DECODER_INFO, m_bVideoStream);
constexpr size_t kTail = sizeof(::DECODER_INFO) - kHead;
// These checks compare offsets and sizes, not single fields, so a field changed in one record must
// be changed alike in the other.
static_assert(kHead == offsetof(reelshift::DECODER_INFO, m_Can_Deinterlace));
static_assert(kTail == sizeof(reelshift::DECODER_INFO) - offsetof(reelshift::DECODER_INFO, m_bVideoStream));
}  // namespace

void FromEngine(const ::DECODER_INFO& engine, reelshift::DECODER_INFO* out) {
  const auto* from = reinterpret_cast<const unsigned char*>(&engine);
  auto* to = reinterpret_cast<unsigned char*>(out);
  std::memcpy(to, from, kHead);
  // The engine's record has no such value, so a round trip through it loses the field.
  out->m_Can_Deinterlace = 0;
  std::memcpy(to + offsetof(reelshift::DECODER_INFO, m_bVideoStream), from + kHead, kTail);
}

void ToEngine(const reelshift::DECODER_INFO& info, ::DECODER_INFO* out) {
  const auto* from = reinterpret_cast<const unsigned char*>(&info);
  auto* to = reinterpret_cast<unsigned char*>(out);
  std::memcpy(to, from, kHead);
  std::memcpy(to + kHead, from + offsetof(reelshift::DECODER_INFO, m_bVideoStream), kTail);
}

}  // namespace reelshift::detail
