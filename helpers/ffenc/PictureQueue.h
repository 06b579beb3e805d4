// The converted pictures on their way from "ffenc"'s conversion thread (its
// main thread) to its picture-encoding thread: a few frames of the encoder's
// format, each either free or queued for the encoder, so converting the next
// picture overlaps encoding the last.
//
// TakeFree/Submit/Close are called by the conversion thread, TakeNext/Return
// by the encoding thread, Stop by either; all under one lock.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "FFmpeg.h"

class PictureQueue {
 public:
  PictureQueue() = default;
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;
  ~PictureQueue();

  // Makes `count` frames of the format and size of `encoder`. False with a
  // message when out of memory.
  bool Allocate(int count, const AVCodecContext* encoder, std::string& error);
  // Makes `count` frames without buffers, for pictures handed over where they
  // lie (VideoEncoder::Wrap); the encoding side empties each before Return.
  bool AllocateEmpty(int count, std::string& error);

  // A free frame, made writable (unless made empty); waits up to `waitMs` for one. Null when none
  // came free in time, when out of memory or once stopped.
  AVFrame* TakeFree(int waitMs);
  // Queues a frame from TakeFree for the encoder.
  void Submit(AVFrame* frame);
  // No more frames follow: TakeNext returns null once the queue is empty.
  void Close();

  // The next queued frame; waits. Null once closed and empty, or stopped.
  AVFrame* TakeNext();
  // Done with a frame from TakeNext: it is free again.
  void Return(AVFrame* frame);

  // Ends both sides at once: waiting and later calls return null.
  void Stop();

 private:
  // Makes `count` free frames, with buffers of `encoder`'s format and size
  // unless it is null; under the lock.
  bool AddFrames(int count, const AVCodecContext* encoder, std::string& error);
  // Applies `change` under the lock, then wakes both sides.
  template <typename F>
  void Change(F change) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      change();
    }
    changed_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<AVFrame*> all_;
  std::vector<AVFrame*> free_;
  std::deque<AVFrame*> queued_;
  bool closed_ = false;
  bool stopped_ = false;
  bool empty_ = false;  // frames without buffers of their own
};
