// The one frame a preview view shows, handed over between threads.
//
// The player's video thread (or the export thread) puts frames; the view's
// drawing on the main thread reads them. One lock guards the pixels, so a
// drawing never sees a frame half replaced. Shared by the view and its
// VideoRender, so a frame put after the host took the view away lands
// harmlessly. A view that draws each new frame registers a notice, called
// on the putting thread after each frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace render {

class FrameSlot {
 public:
  FrameSlot(int width, int height)
      : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
        pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  size_t Bytes() const { return pixels_.size(); }

  // Copies width × height × 4 bytes from `frame` (null is ignored), then
  // gives the notice.
  void Put(const uint8_t* frame) {
    if (frame == nullptr || pixels_.empty()) return;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!comparesPictures_ || !std::equal(pixels_.begin(), pixels_.end(), frame)) ++pictureSerial_;
      std::copy(frame, frame + pixels_.size(), pixels_.begin());
      ++serial_;
    }
    std::lock_guard<std::mutex> hold(noticeLock_);
    if (onPut_) onPut_();
  }

  // The notice after each frame put (empty: none). Once this returns, a
  // notice it replaced is not running and never runs again, so the one who
  // set it may go away. Keep it short: the putting thread waits for it.
  void SetOnPut(std::function<void()> notice) {
    std::lock_guard<std::mutex> hold(noticeLock_);
    onPut_ = std::move(notice);
  }

  // The serial of the frame put last (0 before the first).
  uint64_t Serial() const {
    std::lock_guard<std::mutex> hold(lock_);
    return serial_;
  }

  // From now on a frame put counts as a new picture only when its pixels
  // differ from the frame before (a copy's worth of comparing a frame).
  void ComparePictures() {
    std::lock_guard<std::mutex> hold(lock_);
    comparesPictures_ = true;
  }
  // Grows with every frame put that shows a new picture: every frame, unless
  // ComparePictures() was called, then only those whose pixels changed.
  uint64_t PictureSerial() const {
    std::lock_guard<std::mutex> hold(lock_);
    return pictureSerial_;
  }

  // Runs `use(pixels, serial)` with the frame held still; the serial grows
  // with every frame put.
  template <class Use>
  void Read(Use&& use) const {
    std::lock_guard<std::mutex> hold(lock_);
    use(pixels_.data(), serial_);
  }

 private:
  const int width_;
  const int height_;
  mutable std::mutex lock_;
  std::vector<uint8_t> pixels_;
  uint64_t serial_ = 0;
  uint64_t pictureSerial_ = 0;
  bool comparesPictures_ = false;
  std::mutex noticeLock_;
  std::function<void()> onPut_;
};

}  // namespace render
