// The preview player's sound output and clock.
//
// The output device pulls sound through AURenderCallBack; every time the
// chunk queued last (one tick of sound) has been used up, the callback runs
// the owner's tick, which mixes and queues the next chunk with PlayWave. The
// device's buffer is one chunk, so each callback runs one tick: the ticks
// come evenly, one a chunk's time, never several in one callback. Without a
// sound device a silent clock pulls at the same pace, so the player still
// runs.
//
// Threads: AudioRenderInit, Pause, Resume, SuspendOutput, Reset, volume and
// destruction on the main thread; PlayWave from a tick (audio thread, or the
// main thread for the first tick of a start and the tick of a seek);
// GetAudoBuffers on the audio thread. The chunk is guarded by one lock, never held across a tick.
// Destruction closes the device before anything the callback reaches is freed.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "AudioOut.h"

class AudioRender {
 public:
  // The owner's tick: 0 when it queued a new chunk, -1 when there is no more
  // sound (end reached, paused or stopped).
  using TickFunction = int (*)(void* owner);

  AudioRender(TickFunction tick, void* owner);
  ~AudioRender();
  AudioRender(const AudioRender&) = delete;
  AudioRender& operator=(const AudioRender&) = delete;

  // Opens the output for 16-bit interleaved PCM (rate, channels) with a chunk
  // and a device buffer of `tickFrames` sample frames (one tick); the output
  // does not pull before the first PlayWave. 0, or -1 (logged) for a format
  // the output cannot take.
  int AudioRenderInit(int sampleRate, int channels, int bitsPerSample, int tickFrames);
  // Queues `length` bytes (at most one chunk) and starts feeding the output.
  void PlayWave(const uint8_t* chunk, int64_t frameIndex, int length);
  // The same without starting the output: for a caller holding a lock that
  // the output's callback takes (the output's own lock must not be taken
  // under it). StartOutput follows, outside that lock.
  void QueueWave(const uint8_t* chunk, int length);
  // Starts the output pulling; once, later calls do nothing.
  void StartOutput();
  // Fills the device buffer from the chunk, ticking whenever it is used up;
  // silence once no sound is playing. Any length is served.
  void GetAudoBuffers(uint8_t* buffer, int length);

  // Stops feeding the output: it plays silence and no tick runs.
  void Pause();
  // Feeds the output again (taking a suspended output again); the next tick
  // follows from the callback.
  void Resume();
  // Lets a paused output's device go, so that nothing wakes while nothing
  // plays; Resume (or the next PlayWave) takes it again. Does nothing while
  // playing.
  void SuspendOutput();
  bool OutputSuspended() const { return out_.IsSuspended(); }
  // Forgets the queued chunk, so that the next callback ticks at once.
  void Reset();
  void SetVolume(int volume);
  int GetVolume() const { return volume_.load(); }

  bool Playing() const { return playing_.load() != 0; }
  bool SilentClock() const { return out_.IsSilentClock(); }
  int ChunkCapacity() const { return static_cast<int>(chunk_.size()); }
  // Device buffer size in bytes.
  int DeviceBufferBytes() const { return out_.BufferBytes(); }

  // The longest time one callback took, in nanoseconds (ticks included).
  int64_t LongestCallbackNs() const { return longestCallbackNs_.load(); }
  int64_t Callbacks() const { return callbacks_.load(); }
  void ResetLongestCallback() { longestCallbackNs_.store(0); }

  // The render callback; `user` is the AudioRender.
  static void AURenderCallBack(void* user, uint8_t* buffer, int length);

 private:

  TickFunction tick_;
  void* owner_;
  std::atomic<int> volume_{0};
  std::mutex chunkLock_;
  std::vector<uint8_t> chunk_;
  int chunkLength_ = 0;
  int readPosition_ = 0;
  std::atomic<int> playing_{0};
  std::atomic<bool> outputStarted_{false};
  std::atomic<int64_t> longestCallbackNs_{0};
  std::atomic<int64_t> callbacks_{0};
  audioout::AudioOut out_;
};
