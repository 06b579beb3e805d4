#include "PictureSize.h"

#include "MediaInput.h"

namespace ffdec {
namespace {

constexpr int kSizeProbePackets = 64;  // packets read, of all streams together

// Buffers for pictures within the bound; a larger picture is refused once its
// header has given the decoder its size.
int BoundedBuffer(AVCodecContext* decoder, AVFrame* frame, int flags) {
  if (int64_t{frame->width} * frame->height > kMaxPicturePixels) return AVERROR(ENOMEM);
  return avcodec_default_get_buffer2(decoder, frame, flags);
}

CodecPtr OpenSizeDecoder(const AVStream& stream) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  CodecPtr decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0) return nullptr;
  decoder->get_buffer2 = BoundedBuffer;
  decoder->thread_count = 1;  // the size is then read on this thread, into this context
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
  return decoder;
}

}  // namespace

void ReadPictureSize(const char* path, int streamIndex, int& width, int& height) {
  FormatPtr format = OpenLocalFile(path);
  if (!format || streamIndex < 0) return;
  CodecPtr decoder;
  PacketPtr packet = NewPacket();
  FramePtr frame = NewFrame();
  for (int n = 0; n < kSizeProbePackets && av_read_frame(format.get(), packet.get()) >= 0; ++n) {
    if (packet->stream_index == streamIndex && static_cast<unsigned>(streamIndex) < format->nb_streams) {
      if (!decoder) decoder = OpenSizeDecoder(*format->streams[streamIndex]);
      if (decoder && avcodec_send_packet(decoder.get(), packet.get()) >= 0 &&
          avcodec_receive_frame(decoder.get(), frame.get()) >= 0)
        av_frame_unref(frame.get());
    }
    av_packet_unref(packet.get());
    if (decoder && decoder->width > 0 && decoder->height > 0) {
      width = decoder->width;
      height = decoder->height;
      return;
    }
  }
}

}  // namespace ffdec
