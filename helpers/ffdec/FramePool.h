// Picture buffers for a video decoder and all its threads.
//
// FFmpeg's own pool fills each new buffer with zeros as it makes it. A
// frame-threaded decoder of 1080p pictures makes a few dozen 3 MB buffers
// before its first picture, and writing their zeros delayed that picture by
// about 70 ms on eight cores. These buffers are fresh pages, which read as
// zeros the first time without being written first.
#pragma once

struct AVCodecContext;

namespace ffdec {

// Makes the video decoder `decoder` (allocated, not yet opened) take its
// picture buffers from a pool of its own. Nothing for a decoder without
// direct rendering, which allocates its pictures itself. The pool goes with
// the decoder (CloseCodec); pictures still held keep their buffers.
void UseSharedFramePool(AVCodecContext* decoder);

}  // namespace ffdec
