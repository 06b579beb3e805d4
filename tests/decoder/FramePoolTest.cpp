// The picture buffers a video decoder's threads share: the pictures decoded
// into them are the ones FFmpeg's own buffers hold, with one thread or many,
// across a change of picture size, and they stay whole once their decoder is
// gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Ffmpeg.h"
#include "FramePool.h"
#include "TestSupport.h"

namespace {

using ffdec::CodecPtr;
using ffdec::FormatPtr;
using ffdec::FramePtr;
using ffdec::NewFrame;
using ffdec::NewPacket;
using ffdec::PacketPtr;

using Bytes = std::vector<uint8_t>;

// The picture without row padding (a palette picture with its palette).
Bytes Tight(const AVFrame& frame) {
  const auto format = static_cast<AVPixelFormat>(frame.format);
  const int size = av_image_get_buffer_size(format, frame.width, frame.height, 1);
  if (size <= 0) return {};
  Bytes bytes(static_cast<size_t>(size));
  av_image_copy_to_buffer(bytes.data(), size, frame.data, frame.linesize, format, frame.width, frame.height, 1);
  return bytes;
}

struct Decoded {
  std::vector<Bytes> pictures;  // copied as they came out
  std::vector<FramePtr> held;   // the pictures themselves, kept past the decoder
  bool pooled = false;          // whether the decoder took the pool
};

// Every picture of the file's video stream, the decoder closed before return.
Decoded DecodeAll(const std::string& path, int threads, bool pool) {
  Decoded out;
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return out;
  FormatPtr format(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) return out;
  const int index = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return out;
  const AVCodec* codec = avcodec_find_decoder(raw->streams[index]->codecpar->codec_id);
  CodecPtr decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), raw->streams[index]->codecpar) < 0) return out;
  decoder->thread_count = threads;
  if (pool) ffdec::UseSharedFramePool(decoder.get());
  out.pooled = decoder->get_buffer2 != avcodec_default_get_buffer2;
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return out;

  auto take = [&] {
    for (FramePtr frame = NewFrame(); avcodec_receive_frame(decoder.get(), frame.get()) == 0; frame = NewFrame()) {
      out.pictures.push_back(Tight(*frame));
      out.held.push_back(std::move(frame));
    }
  };
  PacketPtr packet = NewPacket();
  while (av_read_frame(raw, packet.get()) >= 0) {
    if (packet->stream_index == index) {
      while (avcodec_send_packet(decoder.get(), packet.get()) == AVERROR(EAGAIN)) take();
      take();
    }
    av_packet_unref(packet.get());
  }
  avcodec_send_packet(decoder.get(), nullptr);
  take();
  return out;
}

struct Case {
  const char* fixture;
  int sizes;  // distinct picture sizes in the stream
};

TEST(FramePool, PicturesMatchFfmpegsOwnBuffersAndOutliveTheirDecoder) {
  const Case cases[] = {
      {"clip.mp4", 1},        // H.264 4:2:0, frame threads
      {"hd1080.mp4", 1},      // luma planes of one huge page each
      {"full.png", 1},        // an RGB plane of three huge pages and a rest
      {"resize.ts", 2},       // 320x240, then 174x98 in the same stream
      {"resize-hd.ts", 2},    // 1280x720, then 1920x1080: both carved from runs of huge pages
      {"deep422.mkv", 1},     // 10-bit 4:2:2, 202x114
      {"anamorphic.ts", 1},   // MPEG-2
      {"quad.jpg", 1},        // a still picture
      {"picture.png", 1},     // RGB
      {"alpha-pal8.png", 1},  // a palette: FFmpeg's own buffers serve it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string path = testsupport::Fixture(c.fixture);
    const Decoded reference = DecodeAll(path, 1, false);
    ASSERT_FALSE(reference.pictures.empty());
    int sizes = 0;
    for (size_t i = 0; i < reference.held.size(); ++i)
      if (i == 0 || reference.held[i]->width != reference.held[i - 1]->width) ++sizes;
    EXPECT_EQ(sizes, c.sizes);
    for (int threads : {1, 0}) {
      SCOPED_TRACE(threads);
      const Decoded pooled = DecodeAll(path, threads, true);
      EXPECT_TRUE(pooled.pooled);  // each of these decoders renders into given buffers
      ASSERT_EQ(pooled.pictures.size(), reference.pictures.size());
      for (size_t i = 0; i < reference.pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pooled.pictures[i], reference.pictures[i]);
        // Read again now that the decoder and its pool are gone.
        EXPECT_EQ(Tight(*pooled.held[i]), reference.pictures[i]);
      }
    }
  }
}

}  // namespace
