/*
 * Decides by exact, case-sensitive comparison with a fixed list whether a muxer may be used.
 */
#include "MuxerAllowList.h"

#include <cstring>

namespace {

constexpr const char* kAllowedMuxers[] = {
    // video containers
    "mp4", "mov", "ipod", "psp", "3gp", "3g2", "matroska", "webm", "avi", "asf", "flv", "f4v",
    "mpeg", "vob", "dvd", "svcd", "vcd", "mpegts", "mxf", "dv", "ogv", "gif",
    // sound containers
    "mp3", "wav", "w64", "ogg", "oga", "opus", "adts", "ac3", "aiff", "flac", "amr", "mp2",
};

}  // namespace

bool IsAllowedMuxer(const char* name) {
  // strcmp cannot take a null pointer, so a missing name is refused first.
  if (name == nullptr) return false;
  for (const char* allowed : kAllowedMuxers) {
    if (std::strcmp(allowed, name) == 0) return true;
  }
  return false;
}
