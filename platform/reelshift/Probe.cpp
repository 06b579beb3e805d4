// Reelshift_GetMediaInfo: the engine's probe into the layer's record.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "DecoderInfoConvert.h"
#include "LayerState.h"
#include "cutengine/CutEngine.h"

namespace {

// The thumbnail the engine is given: never null (its null default is a
// fixed shared file), "" when none is wanted or it could not be written.
std::string ThumbnailFor(const char* thumbnail, int audioFile) {
  if (thumbnail == nullptr || audioFile != 0) return "";
  const size_t length = ::strnlen(thumbnail, 1024);
  if (length == 0 || length >= 1024) return "";  // the engine refuses such a probe
  std::string path(thumbnail, length);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  return path;
}

}  // namespace

int Reelshift_GetMediaInfo(const char* path, const char* thumbnail, reelshift::DECODER_INFO** out, int audioFile) {
  try {
    if (path == nullptr || path[0] == '\0') return -1;
    const std::string thumb = ThumbnailFor(thumbnail, audioFile);
    ::DECODER_INFO info{};
    if (CutEngine_GetMediaInfo(path, thumb.c_str(), &info) != 0) return -1;
    reelshift::DECODER_INFO& record = reelshift::detail::State().probe;
    reelshift::detail::FromEngine(info, &record);
    if (out != nullptr) *out = &record;
    return 0;
  } catch (...) {
    return -1;
  }
}
