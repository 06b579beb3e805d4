/*
 * Frames circulate between two lists, free_ and queued_, guarded by one mutex and one condition
 * variable. The converting side takes from free_ and submits to queued_; the encoding side takes
 * from the front of queued_ and returns to free_. Close lets the queue drain, while Stop cuts both
 * sides off at once.
 */
#include "PictureQueue.h"

#include <chrono>

PictureQueue::~PictureQueue() {
  // Frees frames through all_ wherever they are, so both threads must be finished with theirs.
  for (AVFrame*& f : all_) av_frame_free(&f);
}

bool PictureQueue::Allocate(int count, const AVCodecContext* encoder, std::string& error) {
  std::lock_guard<std::mutex> hold(lock_);
  return AddFrames(count, encoder, error);
}

bool PictureQueue::AllocateEmpty(int count, std::string& error) {
  std::lock_guard<std::mutex> hold(lock_);
  empty_ = true;
  return AddFrames(count, nullptr, error);
}

bool PictureQueue::AddFrames(int count, const AVCodecContext* encoder, std::string& error) {
  for (int i = 0; i < count; ++i) {
    AVFrame* f = av_frame_alloc();
    if (f == nullptr) {
      error = "out of memory";
      return false;
    }
    // Recorded before its buffers are made, so the destructor also frees a frame whose allocation
    // fails.
    all_.push_back(f);
    if (encoder != nullptr) {
      f->format = encoder->pix_fmt;
      f->width = encoder->width;
      f->height = encoder->height;
      if (av_frame_get_buffer(f, 0) < 0) {
        error = "out of memory";
        return false;
      }
    }
    free_.push_back(f);
  }
  return true;
}

AVFrame* PictureQueue::TakeFree(int waitMs) {
  AVFrame* f = nullptr;
  {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, std::chrono::milliseconds(waitMs), [this] { return stopped_ || !free_.empty(); });
    if (stopped_ || free_.empty()) return nullptr;
    f = free_.back();
    free_.pop_back();
    // A frame without buffers counts as not writable and would otherwise be given some below.
    if (empty_) return f;
  }
  // An encoder with frame threads may still hold the picture's buffers: then
  // it gets new ones (no copy: the picture is converted over anyway).
  if (!av_frame_is_writable(f)) {
    const int format = f->format, width = f->width, height = f->height;
    av_frame_unref(f);
    f->format = format;
    f->width = width;
    f->height = height;
    if (av_frame_get_buffer(f, 0) < 0) {
      // Return locks the mutex itself, so it must be called after the block above has released it.
      Return(f);
      return nullptr;
    }
  }
  return f;
}

void PictureQueue::Submit(AVFrame* frame) {
  Change([this, frame] { queued_.push_back(frame); });
}

void PictureQueue::Close() {
  Change([this] { closed_ = true; });
}

AVFrame* PictureQueue::TakeNext() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return stopped_ || closed_ || !queued_.empty(); });
  // After Close, frames still queued are handed out first; after Stop they are not.
  if (stopped_ || queued_.empty()) return nullptr;
  AVFrame* f = queued_.front();
  queued_.pop_front();
  return f;
}

void PictureQueue::Return(AVFrame* frame) {
  Change([this, frame] { free_.push_back(frame); });
}

void PictureQueue::Stop() {
  Change([this] { stopped_ = true; });
}
