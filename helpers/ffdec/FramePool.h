// Picture buffers shared by all of one video decoder's threads.
//
// FFmpeg's own buffers come from a pool per decoding thread, and each one is
// zero-filled when it is made. A frame-threaded decoder of 1080p pictures thus
// makes and clears a few dozen 3 MB buffers before its first picture, about
// 18 ms per thread. A decoder writes every pixel that it gives out, so these
// buffers skip the zeros, and one pool serves all of a decoder's threads, so
// fewer buffers are made.
#pragma once

struct AVCodecContext;

namespace ffdec {

// Makes the video decoder `decoder` (allocated, not yet opened) take its
// picture buffers from a pool of its own. Nothing for a decoder without
// direct rendering, which allocates its pictures itself. The pool goes with
// the decoder (CloseCodec); pictures still held keep their buffers.
void UseSharedFramePool(AVCodecContext* decoder);

}  // namespace ffdec
