// The sound output: an SDL2 audio device that pulls sound through a callback,
// or, when no device can be opened, a silent clock that calls the same
// callback with buffers of the same size at the pace the device would have.
//
// Open, Start, Suspend and Close are called on one thread (the engine's
// caller, the main thread). The callback runs on the device's thread or on
// the clock's thread, never on two threads at once; after Close (or Suspend)
// returns it does not run again (before the next Start), so whatever the
// user data points to may then be freed. A suspended device is closed on a
// thread of its own; the next Start or Close waits for that to end first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audioout {

// Fills `bytes` bytes of `buffer` with interleaved signed 16-bit samples.
using FillCallback = void (*)(void* user, uint8_t* buffer, int bytes);

struct Format {
  int sampleRate = 22050;
  int channels = 2;
  int bitsPerSample = 16;  // only 16 is supported
  int bufferFrames = 2048;  // sample frames per callback
};

class AudioOut {
 public:
  AudioOut() = default;
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Opens the default output. 0 with a device or a silent clock; -1 for a
  // format that cannot be served or a missing callback (nothing is open).
  // The output does not pull before Start.
  int Open(const Format& format, FillCallback callback, void* user);
  // Starts pulling (again), taking a suspended device again first (a device
  // that can no longer be opened leaves the silent clock in its place).
  // Does nothing when nothing is open.
  void Start();
  // Stops pulling and lets the device go, keeping the format: a device that
  // only plays silence still wakes its thread every buffer. Start takes it
  // again. Does nothing when nothing pulls.
  void Suspend();
  bool IsSuspended() const { return suspended_; }
  // Stops the output and releases it; blocks until a callback in progress
  // has returned.
  void Close();

  bool IsOpen() const { return device_ != 0 || clock_.joinable() || suspended_; }
  // True while the output runs on the silent clock.
  bool IsSilentClock() const { return clock_.joinable(); }
  // Bytes handed to each callback.
  int BufferBytes() const { return bufferBytes_; }
  // Why no device could be opened (empty when one was).
  const std::string& DeviceError() const { return deviceError_; }

 private:
  static void DeviceCallback(void* self, uint8_t* stream, int len);
  // An SDL device for format_, or 0 (deviceError_ says why).
  uint32_t OpenDevice();
  void StartClockThread();
  // Waits for the closing of a suspended device to end.
  void FinishClosing();
  void ClockLoop();

  FillCallback callback_ = nullptr;
  void* user_ = nullptr;
  Format format_{};
  int bufferBytes_ = 0;
  uint32_t device_ = 0;
  bool sdlAudioUp_ = false;
  bool suspended_ = false;
  std::string deviceError_;
  std::thread closer_;  // closes a suspended device

  // Silent clock.
  std::thread clock_;
  std::mutex clockLock_;
  std::condition_variable clockWake_;
  bool clockRunning_ = false;
  bool clockQuit_ = false;
  bool clockInCallback_ = false;
  std::condition_variable clockLeft_;  // the callback in progress returned
  uint64_t clockGeneration_ = 0;  // raised by each Start
  std::vector<uint8_t> clockBuffer_;
};

}  // namespace audioout
