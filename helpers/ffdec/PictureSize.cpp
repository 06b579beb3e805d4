/*
 * Learns the size and orientation of a stream's first picture by feeding its packets to a
 * temporary decoder. The size is taken from the decoder's context, where it can appear even if
 * decoding fails, while the orientation needs a decoded frame. The loop ends once it has what was
 * asked for, or at the packet limit, and returns what it found by then.
 */
#include "PictureSize.h"

#include <libavutil/display.h>

#include "MediaInput.h"

namespace ffdec {
namespace {

constexpr int kSizeProbePackets = 64;  // packets read, of all streams together

// Buffers for pictures within the bound; a larger picture is refused once its
// header has given the decoder its size.
int BoundedBuffer(AVCodecContext* decoder, AVFrame* frame, int flags) {
  // Widened to 64 bits before multiplying, so a huge size cannot overflow int. Refusing the buffer
  // fails the decode, but the context keeps the size that ReadFirstPicture wants.
  if (int64_t{frame->width} * frame->height > kMaxPicturePixels) return AVERROR(ENOMEM);
  return avcodec_default_get_buffer2(decoder, frame, flags);
}

CodecPtr OpenSizeDecoder(const AVStream& stream, bool smallest) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  CodecPtr decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0) return nullptr;
  decoder->get_buffer2 = BoundedBuffer;
  decoder->thread_count = 1;  // the size is then read on this thread, into this context
  // Scale and bound go together: at lowres 3 a stored picture may have 64 times kMaxPicturePixels.
  if (smallest && codec->max_lowres > 0) {
    decoder->lowres = codec->max_lowres;
    decoder->max_pixels = MaxPixelsAtLowres(decoder->lowres);
  }
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
  return decoder;
}

}  // namespace

bool PicturesCarryOrientation(AVCodecID codec) { return codec == AV_CODEC_ID_MJPEG; }

FirstPicture ReadFirstPicture(const char* path, int streamIndex, bool withOrientation) {
  FirstPicture first;
  FormatPtr format = OpenLocalFile(path);
  if (!format || streamIndex < 0 || static_cast<unsigned>(streamIndex) >= format->nb_streams) return first;
  CodecPtr decoder;
  PacketPtr packet = NewPacket();
  FramePtr frame = NewFrame();
  bool decoded = false;
  for (int n = 0; n < kSizeProbePackets && av_read_frame(format.get(), packet.get()) >= 0; ++n) {
    if (packet->stream_index == streamIndex) {
      if (!decoder) decoder = OpenSizeDecoder(*format->streams[streamIndex], withOrientation);
      // A failure here is not fatal: the size may be known already, and a later packet may still
      // decode.
      if (decoder && avcodec_send_packet(decoder.get(), packet.get()) >= 0 &&
          avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
        const AVFrameSideData* matrix = av_frame_get_side_data(frame.get(), AV_FRAME_DATA_DISPLAYMATRIX);
        if (matrix != nullptr && matrix->size >= 9 * sizeof(int32_t))
          first.orientation = OrientationFromMatrix(reinterpret_cast<const int32_t*>(matrix->data));
        av_frame_unref(frame.get());
        decoded = true;
      }
    }
    av_packet_unref(packet.get());
    // Checked even when no frame came out. The first size found is kept; at lowres 3 an 8000-wide
    // picture has width 1000 but coded width 8000.
    if (decoder && decoder->width > 0 && decoder->height > 0 && first.width == 0) {
      // At a reduced scale the full size is the coded one.
      first.width = decoder->lowres > 0 ? decoder->coded_width : decoder->width;
      first.height = decoder->lowres > 0 ? decoder->coded_height : decoder->height;
    }
    // When orientation is wanted, knowing the size is not enough; reading goes on until a picture
    // has decoded.
    if (first.width > 0 && (!withOrientation || decoded)) break;
  }
  return first;
}

}  // namespace ffdec
