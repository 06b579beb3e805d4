// The one frame a preview view shows, handed over between threads.
//
// The player's video thread (or the export thread) puts frames; the view's
// drawing on the main thread reads them. One lock guards the pixels, so a
// drawing never sees a frame half replaced. Shared by the view and its
// VideoRender, so a frame put after the host took the view away lands
// harmlessly.
#pragma once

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
  // tells the listener.
  void Put(const uint8_t* frame) {
    if (frame == nullptr || pixels_.empty()) return;
    std::lock_guard<std::mutex> hold(lock_);
    std::copy(frame, frame + pixels_.size(), pixels_.begin());
    ++serial_;
    if (onPut_) onPut_();
  }

  // Called after each frame put, on the putting thread and under the slot's
  // lock (keep it short; it must not read the slot). Null: none. Once this
  // returns, a listener replaced is no longer running nor called.
  void SetPutListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> hold(lock_);
    onPut_ = std::move(listener);
  }

  // The serial of the frame put last (0 before the first).
  uint64_t Serial() const {
    std::lock_guard<std::mutex> hold(lock_);
    return serial_;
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
  std::function<void()> onPut_;
};

}  // namespace render
