#include "AudioOut.h"

#include <SDL.h>
#include <chrono>

namespace audioout {

namespace {

// Opening and closing SDL devices, which change its table of open devices,
// happen one at a time: a device closed in the background may overlap
// another output's opening or closing.
std::mutex& DeviceTableLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

AudioOut::~AudioOut() { Close(); }

int AudioOut::Open(const Format& format, FillCallback callback, void* user) {
  Close();
  if (callback == nullptr || format.sampleRate <= 0 || format.channels <= 0 || format.channels > 8 ||
      format.bitsPerSample != 16 || format.bufferFrames <= 0 || format.bufferFrames > 65535) {
    return -1;
  }
  callback_ = callback;
  user_ = user;
  format_ = format;
  bufferBytes_ = format.bufferFrames * format.channels * format.bitsPerSample / 8;
  deviceError_.clear();

  // SDL would otherwise take SIGINT and SIGTERM for its own event queue,
  // which nobody reads here: the process would ignore them from the first
  // sound on. The application keeps its own handling (or the default).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    sdlAudioUp_ = true;
    device_ = OpenDevice();
    if (device_ != 0) return 0;
  } else {
    deviceError_ = SDL_GetError();
  }
  if (deviceError_.empty()) deviceError_ = "no audio device";
  if (sdlAudioUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioUp_ = false;
  }
  StartClockThread();
  return 0;
}

uint32_t AudioOut::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = format_.sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(format_.channels);
  want.samples = static_cast<Uint16>(format_.bufferFrames);
  want.callback = &AudioOut::DeviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes, so the
  // callback always sees the format asked for.
  std::lock_guard<std::mutex> hold(DeviceTableLock());
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) deviceError_ = SDL_GetError();
  return device;
}

void AudioOut::StartClockThread() {
  clockBuffer_.assign(static_cast<size_t>(bufferBytes_), 0);
  clockQuit_ = false;
  clockRunning_ = false;
  clock_ = std::thread(&AudioOut::ClockLoop, this);
}

void AudioOut::Start() {
  if (suspended_) {
    suspended_ = false;
    if (sdlAudioUp_) {
      FinishClosing();
      device_ = OpenDevice();
      if (device_ == 0) {
        if (deviceError_.empty()) deviceError_ = "no audio device";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioUp_ = false;
        StartClockThread();
      }
    }
  }
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
    return;
  }
  if (!clock_.joinable()) return;
  std::lock_guard<std::mutex> hold(clockLock_);
  if (clockRunning_) return;
  clockRunning_ = true;
  ++clockGeneration_;
  clockWake_.notify_all();
}

void AudioOut::Suspend() {
  if (suspended_) return;
  if (device_ != 0) {
    // Pausing returns once the device thread has left the callback, which is
    // then never called again. Closing also waits for that thread to end,
    // and SDL has it sleep two buffers' time first for the sound to drain
    // (70 to 100 ms for the preview's buffers): the wait happens on a thread
    // of its own, not on the caller's (a window's).
    SDL_PauseAudioDevice(device_, 1);
    FinishClosing();
    const SDL_AudioDeviceID device = device_;
    auto close = [device] {
      std::lock_guard<std::mutex> hold(DeviceTableLock());
      SDL_CloseAudioDevice(device);
    };
    try {
      closer_ = std::thread(close);
    } catch (...) {
      close();  // no thread to spare: the caller waits
    }
    device_ = 0;
    suspended_ = true;
    return;
  }
  if (!clock_.joinable()) return;
  std::unique_lock<std::mutex> hold(clockLock_);
  clockRunning_ = false;
  clockWake_.notify_all();
  clockLeft_.wait(hold, [this] { return !clockInCallback_; });
  suspended_ = true;
}

void AudioOut::FinishClosing() {
  if (closer_.joinable()) closer_.join();
}

void AudioOut::Close() {
  FinishClosing();
  if (device_ != 0) {
    // Returns only after the device thread has left the callback.
    std::lock_guard<std::mutex> hold(DeviceTableLock());
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (sdlAudioUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioUp_ = false;
  }
  if (clock_.joinable()) {
    {
      std::lock_guard<std::mutex> hold(clockLock_);
      clockQuit_ = true;
      clockWake_.notify_all();
    }
    clock_.join();
  }
  suspended_ = false;
  callback_ = nullptr;
  user_ = nullptr;
}

void AudioOut::DeviceCallback(void* self, uint8_t* stream, int len) {
  auto* out = static_cast<AudioOut*>(self);
  out->callback_(out->user_, stream, len);
}

// Calls the callback at start and then every buffer's worth of time, measured
// from the start so that the pace does not drift. Like a device that ran
// dry, a clock that fell more than a buffer behind (a callback that took
// long, a busy machine) goes on from now, one callback at once and the next
// a buffer later, instead of calling in a burst to catch up.
void AudioOut::ClockLoop() {
  using Clock = std::chrono::steady_clock;
  const auto offset = [this](int64_t n) {
    return std::chrono::nanoseconds(n * format_.bufferFrames * INT64_C(1000000000) / format_.sampleRate);
  };
  std::unique_lock<std::mutex> lock(clockLock_);
  while (!clockQuit_) {
    clockWake_.wait(lock, [this] { return clockQuit_ || clockRunning_; });
    if (clockQuit_) break;
    Clock::time_point origin = Clock::now();
    for (int64_t n = 0; !clockQuit_ && clockRunning_; ++n) {
      const Clock::time_point now = Clock::now();
      if (now - (origin + offset(n)) > offset(1)) origin = now - offset(n);
      if (clockWake_.wait_until(lock, origin + offset(n), [this] { return clockQuit_ || !clockRunning_; })) break;
      clockInCallback_ = true;
      lock.unlock();
      callback_(user_, clockBuffer_.data(), bufferBytes_);
      lock.lock();
      clockInCallback_ = false;
      clockLeft_.notify_all();
    }
  }
}

}  // namespace audioout
