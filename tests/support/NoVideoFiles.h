// Files a per-file video converter is given that hold no video to convert:
// still pictures and a sound file of no length, made at test time.
#pragma once

#include <string>

namespace testsupport {

// Makes the file `name` in `folder` and returns its path ("" when it could
// not be made): "photo.jpg" (a 320 x 240 JPEG), "deep.png" (a 320 x 240 PNG
// of 16 bits a channel), "photo.webp" (a 320 x 240 WebP), "huge.png" (an
// 8192 x 8192 PNG of one colour) by the ffmpeg tool, each checked with
// ffprobe; "no-sample-size.wav" (1 s of a tone whose header gives 0 bits a
// sample, 0 bytes a block and 0 bytes a second, so it has no length) by
// hand.
std::string MakeNoVideoFile(const std::string& folder, const std::string& name);

}  // namespace testsupport
