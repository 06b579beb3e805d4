// FFmpeg's C headers and owning handles for the objects "ffdec" uses.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace ffdec {

// avformat_close_input also frees the context. It takes the address of a pointer to clear it, and
// here that is the by-value parameter, since unique_ptr has already let go of its own.
struct FormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// Frees a codec context and the picture pool it may have (FramePool.h).
void CloseCodec(AVCodecContext* codec);

// Goes through CloseCodec rather than avcodec_free_context, which would leave behind the FramePool
// kept in the context's opaque field. CloseCodec deletes the pool only after the context is freed.
struct CodecCloser {
  void operator()(AVCodecContext* c) const { CloseCodec(c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;

// The handle is empty when allocation fails, and a new frame has no picture buffers yet.
inline FramePtr NewFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr NewPacket() { return PacketPtr(av_packet_alloc()); }

}  // namespace ffdec
