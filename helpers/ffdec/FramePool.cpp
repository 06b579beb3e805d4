#include "FramePool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>

#include "Ffmpeg.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace ffdec {

namespace {

// Extra bytes after each plane, as FFmpeg's own pool leaves them: some of its
// SIMD code reads a little past the last row.
constexpr int kPlaneSlack = 16 + 64 - 1;

constexpr size_t kHugePage = size_t{2} << 20;

void Unmap(void* length, uint8_t* data) { ::munmap(data, reinterpret_cast<size_t>(length)); }

// A buffer of fresh pages: zero the first time it is used, as FFmpeg's own
// buffers are, without writing the zeros first (the kernel clears each page
// as it is first touched, which happens anyway). A picture the decoder leaves
// partly undecoded, from a damaged file, thus reads the same on every run.
AVBufferRef* NewPages(size_t size) {
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  size_t length = (size + page - 1) / page * page;
  // A plane of a megapixel picture or more starts on a huge page: its first
  // touch is then one fault where it was five hundred, and faults are most of
  // what a frame-threaded decoder's new buffers cost. A 1080p luma plane is
  // just under 2 MB: rounded up, it is one huge page. Any longer rest stays in
  // small pages, so no more memory is used than the plane needs.
  const bool huge = length >= kHugePage * 7 / 8;
  const size_t whole = (length + kHugePage - 1) / kHugePage * kHugePage;
  if (huge && whole - length <= kHugePage / 8) length = whole;
  const size_t reserve = huge ? length + kHugePage : length;
  void* mapped = ::mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* data = static_cast<uint8_t*>(mapped);
  if (huge) {
    const auto at = reinterpret_cast<uintptr_t>(mapped);
    data += (kHugePage - at % kHugePage) % kHugePage;
    const auto head = static_cast<size_t>(data - static_cast<uint8_t*>(mapped));
    if (head > 0) ::munmap(mapped, head);
    if (reserve - head > length) ::munmap(data + length, reserve - head - length);
    ::madvise(data, length, MADV_HUGEPAGE);  // a hint: small pages work as well
  }
  AVBufferRef* buffer =
      av_buffer_create(data, size, Unmap, reinterpret_cast<void*>(length), 0);
  if (buffer == nullptr) ::munmap(data, length);
  return buffer;
}

class FramePool {
 public:
  ~FramePool() { Drop(); }

  // Fills `frame` (its format and allocation size set by the decoder) with
  // buffers from the pool; false when the pool cannot serve that format.
  bool Fill(AVCodecContext* decoder, AVFrame* frame) {
    std::lock_guard<std::mutex> guard(lock_);
    if (frame->format != format_ || frame->width != width_ || frame->height != height_) {
      Drop();
      if (!Make(decoder, frame)) return false;
    }
    int i = 0;
    for (; i < 4 && pools_[i] != nullptr; ++i) {
      frame->buf[i] = av_buffer_pool_get(pools_[i]);
      if (frame->buf[i] == nullptr) {  // out of memory: give back what was taken
        for (int j = 0; j < i; ++j) {
          av_buffer_unref(&frame->buf[j]);
          frame->data[j] = nullptr;
          frame->linesize[j] = 0;
        }
        return false;
      }
      frame->data[i] = frame->buf[i]->data;
      frame->linesize[i] = linesize_[i];
    }
    for (; i < AV_NUM_DATA_POINTERS; ++i) {
      frame->data[i] = nullptr;
      frame->linesize[i] = 0;
    }
    frame->extended_data = frame->data;
    return true;
  }

 private:
  // The plane layout FFmpeg's own pool uses for this size and format: the
  // codec's padded dimensions, every row aligned as it asks.
  bool Make(AVCodecContext* decoder, const AVFrame* frame) {
    const auto format = static_cast<AVPixelFormat>(frame->format);
    int w = frame->width, h = frame->height;
    int align[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2(decoder, &w, &h, align);
    int linesize[4] = {};
    for (int tries = 0;; ++tries) {
      if (av_image_fill_linesizes(linesize, format, w) < 0 || tries > 16) return false;
      bool aligned = true;
      for (int i = 0; i < 4; ++i) aligned = aligned && (align[i] <= 0 || linesize[i] % align[i] == 0);
      if (aligned) break;
      w += w & ~(w - 1);  // the next larger power-of-two step of the width
    }
    ptrdiff_t strides[4] = {linesize[0], linesize[1], linesize[2], linesize[3]};
    size_t sizes[4] = {};
    if (av_image_fill_plane_sizes(sizes, format, h, strides) < 0) return false;
    for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
      pools_[i] = av_buffer_pool_init(sizes[i] + kPlaneSlack, NewPages);
      if (pools_[i] == nullptr) {
        Drop();
        return false;
      }
      linesize_[i] = linesize[i];
    }
    format_ = frame->format;
    width_ = frame->width;
    height_ = frame->height;
    return true;
  }

  // Buffers still in use keep their old pool until they come back.
  void Drop() {
    for (AVBufferPool*& pool : pools_) av_buffer_pool_uninit(&pool);
    for (int& size : linesize_) size = 0;
    format_ = AV_PIX_FMT_NONE;
    width_ = height_ = 0;
  }

  std::mutex lock_;
  AVBufferPool* pools_[4] = {};
  int linesize_[4] = {};
  int format_ = AV_PIX_FMT_NONE;
  int width_ = 0, height_ = 0;
};

// Called from any of the decoder's threads, whose contexts share the user
// context's opaque field.
int GetBuffer(AVCodecContext* decoder, AVFrame* frame, int flags) {
  auto* pool = static_cast<FramePool*>(decoder->opaque);
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
  const bool ours = pool != nullptr && desc != nullptr &&
                    (desc->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM)) == 0 &&
                    frame->width > 0 && frame->height > 0;
  if (ours && pool->Fill(decoder, frame)) return 0;
  return avcodec_default_get_buffer2(decoder, frame, flags);
}

}  // namespace

void UseSharedFramePool(AVCodecContext* decoder) {
  if (decoder == nullptr || decoder->codec == nullptr || decoder->opaque != nullptr ||
      decoder->codec_type != AVMEDIA_TYPE_VIDEO || (decoder->codec->capabilities & AV_CODEC_CAP_DR1) == 0)
    return;
  decoder->opaque = new FramePool;
  decoder->get_buffer2 = GetBuffer;
#if FF_API_THREAD_SAFE_CALLBACKS
  // Without this mark, FFmpeg before 6 has each decoding thread ask the thread
  // that feeds the decoder to call GetBuffer for it, and wait for the answer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  decoder->thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
}

void CloseCodec(AVCodecContext* codec) {
  if (codec == nullptr) return;
  FramePool* pool = codec->get_buffer2 == GetBuffer ? static_cast<FramePool*>(codec->opaque) : nullptr;
  avcodec_free_context(&codec);
  delete pool;
}

}  // namespace ffdec
