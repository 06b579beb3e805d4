/*
 * Saves one decoded picture as a compressed still image, shrunk if asked. The path's extension
 * picks the encoder and pixel format, and transparent pixels in the source can switch that format
 * to one with alpha. swscale then resizes and converts in one pass, the encoder yields a single
 * packet, and its bytes reach the final name through a temporary file and a rename. Failures
 * return false, most of them with a log line.
 */
#include "ImageFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "XDebug.h"

namespace ffdec {
namespace {

struct ImageKind {
  AVCodecID codec;
  AVPixelFormat pixels;
};

// The dot must come after the last slash, so "/a.b/thumb" has no extension. That, like any
// extension not listed, gives PNG.
ImageKind KindForPath(const char* path) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '/');
  if (dot != nullptr && (slash == nullptr || dot > slash)) {
    const char* ext = dot + 1;
    if (strcasecmp(ext, "bmp") == 0) return {AV_CODEC_ID_BMP, AV_PIX_FMT_BGR24};
    if (strcasecmp(ext, "jpg") == 0 || strcasecmp(ext, "jpeg") == 0) return {AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P};
    if (strcasecmp(ext, "tif") == 0 || strcasecmp(ext, "tiff") == 0) return {AV_CODEC_ID_TIFF, AV_PIX_FMT_RGB24};
  }
  return {AV_CODEC_ID_PNG, AV_PIX_FMT_RGB24};
}

// write may take only part of the data or be interrupted by a signal, so the loop continues from
// the first unwritten byte.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// True when some pixel of a 32-bit BGRA picture is not opaque.
bool HasTransparency(const AVFrame& frame) {
  // Only BGRA is examined; a source in another format counts as opaque.
  if (frame.format != AV_PIX_FMT_BGRA) return false;
  for (int y = 0; y < frame.height; ++y) {
    // Rows are stepped by linesize, which can exceed width * 4 through padding.
    const uint8_t* pixel = frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0];
    for (int x = 0; x < frame.width; ++x, pixel += 4)
      if (pixel[3] != 0xFF) return true;
  }
  return false;
}

// The pixel format that keeps the alpha of `kind`'s files, where it has one.
AVPixelFormat WithAlpha(AVCodecID codec, AVPixelFormat pixels) {
  switch (codec) {
    case AV_CODEC_ID_PNG:
    case AV_CODEC_ID_TIFF:
      return AV_PIX_FMT_RGBA;
    case AV_CODEC_ID_BMP:
      return AV_PIX_FMT_BGRA;
    default:
      return pixels;
  }
}

}  // namespace

// Keeps the proportions and never enlarges; a maxEdge of zero or less means no limit.
void FitWithin(int maxEdge, int& width, int& height) {
  const int longest = std::max(width, height);
  if (maxEdge <= 0 || longest <= maxEdge) return;
  // Adding longest / 2 rounds to nearest: 1000x336 with maxEdge 100 gives 100x34. The lower bound
  // keeps thin pictures valid: for 4000x10 the height would come out as 0. The product is 64-bit
  // so that it cannot overflow.
  width = std::max(1, static_cast<int>((int64_t{width} * maxEdge + longest / 2) / longest));
  height = std::max(1, static_cast<int>((int64_t{height} * maxEdge + longest / 2) / longest));
}

bool WriteImageFile(const AVFrame& source, const char* path, int maxEdge) {
  ImageKind kind = KindForPath(path);
  const AVCodec* codec = avcodec_find_encoder(kind.codec);
  if (codec == nullptr) {
    WriteLog1(3, "No image encoder for %s\n", path);
    return false;
  }
  // Settled before the frame, scaler and encoder are set up, since all three must agree on
  // kind.pixels.
  if (HasTransparency(source)) kind.pixels = WithAlpha(kind.codec, kind.pixels);
  int width = source.width, height = source.height;
  FitWithin(maxEdge, width, height);

  FramePtr picture = NewFrame();
  picture->format = kind.pixels;
  picture->width = width;
  picture->height = height;
  if (av_frame_get_buffer(picture.get(), 0) < 0) return false;
  SwsPtr scaler(sws_getContext(source.width, source.height, static_cast<AVPixelFormat>(source.format), width, height,
                               kind.pixels, SWS_BICUBIC, nullptr, nullptr, nullptr));
  if (!scaler) return false;
  sws_scale(scaler.get(), source.data, source.linesize, 0, source.height, picture->data, picture->linesize);

  CodecPtr encoder(avcodec_alloc_context3(codec));
  encoder->width = width;
  encoder->height = height;
  encoder->pix_fmt = kind.pixels;
  // Opening a video encoder requires a time base, even for one still.
  encoder->time_base = AVRational{1, 25};
  if (kind.codec == AV_CODEC_ID_MJPEG) {
    // Fixed-quantiser mode at 3, where lower means finer; FF_QP2LAMBDA converts it to the lambda
    // units FFmpeg expects. The frame's own quality field is given the same value below.
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    encoder->global_quality = FF_QP2LAMBDA * 3;
    encoder->color_range = AVCOL_RANGE_JPEG;
  }
  if (avcodec_open2(encoder.get(), codec, nullptr) < 0) {
    WriteLog1(3, "Faild to open image encoder %s\n", codec->name);
    return false;
  }
  if (kind.codec == AV_CODEC_ID_MJPEG) picture->quality = encoder->global_quality;
  PacketPtr packet = NewPacket();
  // The null frame marks the end of input, so an encoder that holds pictures back still releases
  // its packet.
  if (avcodec_send_frame(encoder.get(), picture.get()) < 0 || avcodec_send_frame(encoder.get(), nullptr) < 0 ||
      avcodec_receive_packet(encoder.get(), packet.get()) < 0) {
    WriteLog1(3, "Faild to encode thumbnail %s\n", path);
    return false;
  }

  // Written beside its place under a name of its own, then renamed over it:
  // a reader never sees half a picture, and two processes writing the same
  // thumbnail (two editors importing one file) both succeed. The rename
  // replaces whatever had the name, a planted link included, without
  // following it.
  std::string temporary = std::string(path) + ".XXXXXX";
  // Replaces the X's in place, hence the writable data(). Sharing the target's directory keeps the
  // rename within one filesystem.
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    WriteLog1(3, "Faild to create thumbnail %s: %s\n", path, std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, packet->data, static_cast<size_t>(packet->size));
  // close comes first in the expression so that the descriptor is released even after a failed
  // write; its own error counts too, as some filesystems report write failures only then.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), path) == 0;
  if (!ok) {
    WriteLog1(3, "Faild to write thumbnail %s\n", path);
    ::unlink(temporary.c_str());
  }
  return ok;
}

}  // namespace ffdec
