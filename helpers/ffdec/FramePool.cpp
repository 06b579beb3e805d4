#include "FramePool.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "Ffmpeg.h"
#include "FreshPages.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace ffdec {

namespace {

// Extra bytes after each plane, as FFmpeg's own pool leaves them: some of its
// SIMD code reads a little past the last row.
constexpr int kPlaneSlack = 16 + 64 - 1;

// Pictures of this size or more (all planes) take their buffers from runs of
// huge pages: 720p 4:2:0 and up. Smaller ones keep small pages, so that a
// decoder of small pictures holds no huge page it half uses.
constexpr size_t kCarvedPictureBytes = size_t{1} << 20;

void Unmap(void* length, uint8_t* data) { share::UnmapPages(data, reinterpret_cast<size_t>(length)); }

// A buffer of fresh pages: zero the first time it is used, as FFmpeg's own
// buffers are, without writing the zeros first (the kernel clears each page
// as it is first touched, which happens anyway). A picture the decoder leaves
// partly undecoded, from a damaged file, thus reads the same on every run.
AVBufferRef* WrapPages(uint8_t* data, size_t size, size_t length) {
  AVBufferRef* buffer = av_buffer_create(data, size, Unmap, reinterpret_cast<void*>(length), 0);
  if (buffer == nullptr) share::UnmapPages(data, length);
  return buffer;
}

AVBufferRef* NewPages(void*, size_t size) {
  const size_t length = share::WholePages(size);
  uint8_t* data = share::MapFreshPages(length, false);
  return data != nullptr ? WrapPages(data, size, length) : nullptr;
}

// Fresh pages for the buffers of large pictures, carved one after the other
// from runs of huge pages. First touching a buffer is then a fault for every
// 2 MB where it was one for every 4 KB, and faults are most of what a
// frame-threaded decoder's new buffers cost: its threads make a few dozen
// before the first picture. Carved pieces are whole pages, so each is
// unmapped on its own when its buffer goes, as a buffer of its own would be
// (a huge page shared with pieces still in use then stays whole until they go
// too: at most one per run's end and per change of picture size).
class HugePageRuns {
 public:
  ~HugePageRuns() { Release(); }

  // `length` bytes (whole pages) or nullptr.
  uint8_t* Take(size_t length) {
    if (length > left_) {
      Release();
      const size_t run = std::max(kRunBytes, (length + share::kHugePageBytes - 1) / share::kHugePageBytes *
                                                 share::kHugePageBytes);
      next_ = share::MapFreshPages(run, true);
      if (next_ == nullptr) return nullptr;
      left_ = run;
    }
    uint8_t* piece = next_;
    next_ += length;
    left_ -= length;
    return piece;
  }

  // Gives back the part of the current run nothing was carved from.
  void Release() {
    share::UnmapPages(next_, left_);
    next_ = nullptr;
    left_ = 0;
  }

 private:
  static constexpr size_t kRunBytes = 8 * share::kHugePageBytes;

  uint8_t* next_ = nullptr;
  size_t left_ = 0;
};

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
    size_t pictureBytes = 0;
    for (size_t size : sizes) pictureBytes += size;
    const bool carved = pictureBytes >= kCarvedPictureBytes;
    for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
      pools_[i] = carved ? av_buffer_pool_init2(sizes[i] + kPlaneSlack, this, Carve, nullptr)
                         : av_buffer_pool_init2(sizes[i] + kPlaneSlack, nullptr, NewPages, nullptr);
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

  // Called by a pool within Fill, under the lock.
  static AVBufferRef* Carve(void* self, size_t size) {
    const size_t length = share::WholePages(size);
    uint8_t* data = static_cast<FramePool*>(self)->runs_.Take(length);
    return data != nullptr ? WrapPages(data, size, length) : nullptr;
  }

  // Buffers still in use keep their old pool until they come back.
  void Drop() {
    for (AVBufferPool*& pool : pools_) av_buffer_pool_uninit(&pool);
    runs_.Release();
    for (int& size : linesize_) size = 0;
    format_ = AV_PIX_FMT_NONE;
    width_ = height_ = 0;
  }

  std::mutex lock_;
  HugePageRuns runs_;  // where the pools of large pictures carve their buffers from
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
