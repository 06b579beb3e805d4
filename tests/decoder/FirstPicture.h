#pragma once
// The first picture a decoder child delivers of a file, read as the export
// reads (waiting for it).
#include <cstdint>
#include <string>
#include <vector>

#include "DecFactory.h"
#include "ShareLayout.h"

namespace decodertest {

// The first picture of the file at `path` (probed as `info`) at `width` ×
// `height` in `format`; empty when the decoder cannot be started.
inline std::vector<uint8_t> FirstPicture(const std::string& path, DECODER_INFO& info, int width, int height,
                                         int32_t format) {
  DecodeArg arg;
  arg.path = path.c_str();
  arg.info = &info;
  arg.audioOff = 1;
  arg.frameTimeNum = 1;
  arg.frameTimeDen = 10;
  arg.width = width;
  arg.height = height;
  arg.pictureFormat = format;
  const int64_t bytes = share::PictureBytes(format, width, height);
  if (bytes <= 0) return {};
  std::vector<uint8_t> picture(static_cast<size_t>(bytes), 7);
  DecFactory dec;
  if (dec.Init(&arg) != 0 || dec.PictureBytes() != bytes) return {};
  dec.SetPreview(0);
  dec.GetVideoFrame(picture.data());
  return picture;
}

}  // namespace decodertest
