// The queue of converted pictures between "ffenc"'s conversion thread and its
// picture-encoding thread: order, reuse, closing and stopping.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "PictureQueue.h"

namespace {

// The format and size the queue's frames are made for.
struct Encoder {
  AVCodecContext* ctx = avcodec_alloc_context3(nullptr);
  Encoder() {
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->width = 32;
    ctx->height = 16;
  }
  ~Encoder() { avcodec_free_context(&ctx); }
};

}  // namespace

TEST(PictureQueue, GivesFramesInOrderAndReusesThem) {
  Encoder encoder;
  PictureQueue queue;
  std::string error;
  ASSERT_TRUE(queue.Allocate(2, encoder.ctx, error)) << error;

  AVFrame* a = queue.TakeFree(0);
  AVFrame* b = queue.TakeFree(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->width, 32);
  EXPECT_EQ(a->format, AV_PIX_FMT_YUV420P);
  EXPECT_EQ(queue.TakeFree(0), nullptr) << "only two frames were made";

  queue.Submit(a);
  queue.Submit(b);
  EXPECT_EQ(queue.TakeNext(), a);
  EXPECT_EQ(queue.TakeNext(), b);
  queue.Return(a);
  EXPECT_EQ(queue.TakeFree(0), a);
}

TEST(PictureQueue, ClosingLetsTheEncoderFinishWhatIsQueued) {
  Encoder encoder;
  PictureQueue queue;
  std::string error;
  ASSERT_TRUE(queue.Allocate(3, encoder.ctx, error)) << error;
  AVFrame* a = queue.TakeFree(0);
  queue.Submit(a);
  queue.Close();
  EXPECT_EQ(queue.TakeNext(), a);
  EXPECT_EQ(queue.TakeNext(), nullptr);
}

// A frame still referenced elsewhere (as an encoder may keep one) is not
// written over: the queue hands it out with buffers of its own.
TEST(PictureQueue, AFrameStillHeldGetsNewBuffers) {
  Encoder encoder;
  PictureQueue queue;
  std::string error;
  ASSERT_TRUE(queue.Allocate(1, encoder.ctx, error)) << error;
  AVFrame* a = queue.TakeFree(0);
  ASSERT_NE(a, nullptr);
  a->data[0][0] = 7;
  AVFrame* held = av_frame_clone(a);
  ASSERT_NE(held, nullptr);
  queue.Submit(a);
  queue.Return(queue.TakeNext());

  AVFrame* again = queue.TakeFree(0);
  ASSERT_EQ(again, a);
  again->data[0][0] = 9;
  EXPECT_NE(again->data[0], held->data[0]);
  EXPECT_EQ(held->data[0][0], 7);
  av_frame_free(&held);
}

// Stopping wakes an encoding thread that waits for a picture, and a
// conversion thread waiting for a free frame gets none.
TEST(PictureQueue, StopWakesBothSides) {
  Encoder encoder;
  PictureQueue queue;
  std::string error;
  ASSERT_TRUE(queue.Allocate(1, encoder.ctx, error)) << error;
  ASSERT_NE(queue.TakeFree(0), nullptr);

  AVFrame* got = reinterpret_cast<AVFrame*>(1);
  std::thread encoding([&] { got = queue.TakeNext(); });
  queue.Stop();
  encoding.join();
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(queue.TakeFree(1000), nullptr);
}
