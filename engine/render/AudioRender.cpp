/*
 * Hands queued PCM to the output device and turns the device's pulls into the owner's ticks.
 * QueueWave copies a chunk into chunk_ under chunkLock_; GetAudoBuffers reads it from
 * readPosition_ and calls the tick once it is used up. playing_ decides whether a pull is fed or
 * gets silence, while outputStarted_ tracks separately whether the output has been started.
 * AudioRenderInit must come first, since it sizes the chunk that QueueWave clamps to.
 */
#include "AudioRender.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "XDebug.h"

AudioRender::AudioRender(TickFunction tick, void* owner) : tick_(tick), owner_(owner) {}

AudioRender::~AudioRender() {
  // After Close no callback runs, so nothing here is reached any more.
  out_.Close();
  std::printf("AudioRender: ~AudioRender  AudioUnitUninitialize\n");
  std::fflush(stdout);
}

int AudioRender::AudioRenderInit(int sampleRate, int channels, int bitsPerSample, int tickFrames) {
  playing_.store(0);
  outputStarted_.store(false);
  if (sampleRate <= 0 || channels <= 0 || bitsPerSample != 16 || tickFrames <= 0 || tickFrames > 65535) {
    WriteLog1(3, "set audio format \n");
    return -1;
  }
  {
    std::lock_guard<std::mutex> hold(chunkLock_);
    const int frameBytes = channels * bitsPerSample / 8;
    // For example, 1600 stereo 16-bit frames take 4 bytes each, so the chunk holds 6400 bytes.
    chunk_.assign(static_cast<size_t>(tickFrames) * frameBytes, 0);
    chunkLength_ = 0;
    readPosition_ = 0;
  }
  audioout::Format format;
  format.sampleRate = sampleRate;
  format.channels = channels;
  format.bitsPerSample = bitsPerSample;
  // One tick a callback.
  format.bufferFrames = tickFrames;
  if (out_.Open(format, &AudioRender::AURenderCallBack, this) != 0) {
    WriteLog1(3, "set audio format \n");
    return -1;
  }
  // A missing device is logged but still counts as success.
  if (out_.IsSilentClock()) {
    WriteLog1(3, "open audio output unit\n");
    WriteLog1(1, "AudioRender: no sound device (%s); the preview runs on a silent clock\n",
              out_.DeviceError().c_str());
  }
  return 0;
}

void AudioRender::StartOutput() {
  if (outputStarted_.exchange(true)) return;
  // Read before Start, so that the warning appears only when a real device gives way to the silent
  // clock.
  const bool hadDevice = out_.IsOpen() && !out_.IsSilentClock();
  out_.Start();
  if (hadDevice && out_.IsSilentClock())
    WriteLog1(1, "AudioRender: the sound device could not be opened again (%s); the preview runs on a silent clock\n",
              out_.DeviceError().c_str());
}

void AudioRender::QueueWave(const uint8_t* chunk, int length) {
  {
    std::lock_guard<std::mutex> hold(chunkLock_);
    const int n = std::clamp(length, 0, static_cast<int>(chunk_.size()));
    if (chunk != nullptr && n > 0) std::memcpy(chunk_.data(), chunk, static_cast<size_t>(n));
    // A null chunk leaves the length at 0, so the next pull ticks at once.
    chunkLength_ = chunk != nullptr ? n : 0;
    readPosition_ = 0;
  }
  playing_.store(1);
}

void AudioRender::PlayWave(const uint8_t* chunk, int64_t, int length) {
  QueueWave(chunk, length);
  StartOutput();
}

void AudioRender::GetAudoBuffers(uint8_t* buffer, int length) {
  int done = 0;
  while (done < length && playing_.load() != 0) {
    bool empty = false;
    {
      std::lock_guard<std::mutex> hold(chunkLock_);
      const int available = chunkLength_ - readPosition_;
      const int n = std::min(available, length - done);
      if (n > 0) {
        std::memcpy(buffer + done, chunk_.data() + readPosition_, static_cast<size_t>(n));
        readPosition_ += n;
        done += n;
      }
      empty = readPosition_ >= chunkLength_;
    }
    // A full buffer ends the call even when the chunk ran out with it. With 6400 bytes in both,
    // the first callback copies everything and leaves; the second finds nothing available, ticks,
    // then copies the new chunk.
    if (done >= length) break;
    if (!empty) continue;
    // The chunk is used up: the tick queues the next one (outside the lock,
    // since it calls PlayWave).
    if (tick_(owner_) != 0) {
      playing_.store(0);
      break;
    }
    std::lock_guard<std::mutex> hold(chunkLock_);
    // A tick that queued nothing leaves silence for the rest of this buffer.
    if (chunkLength_ == 0 || readPosition_ != 0) break;
  }
  if (done < length) std::memset(buffer + done, 0, static_cast<size_t>(length - done));
}

void AudioRender::AURenderCallBack(void* user, uint8_t* buffer, int length) {
  if (user == nullptr || buffer == nullptr || length <= 0) return;
  auto* self = static_cast<AudioRender*>(user);
  const auto began = std::chrono::steady_clock::now();
  self->GetAudoBuffers(buffer, length);
  const int64_t took =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began).count();
  ++self->callbacks_;
  int64_t seen = self->longestCallbackNs_.load();
  // A failed exchange reloads seen, so the loop ends once the stored maximum is at least took.
  while (took > seen && !self->longestCallbackNs_.compare_exchange_weak(seen, took)) {
  }
}

void AudioRender::Pause() { playing_.store(0); }

void AudioRender::Resume() {
  // Set before the output starts, so that its first pull is not answered with silence.
  playing_.store(1);
  StartOutput();
}

void AudioRender::SuspendOutput() {
  if (playing_.load() != 0 || !outputStarted_.load()) return;
  out_.Suspend();
  // Cleared so that the next StartOutput gets past its exchange and starts the output again.
  outputStarted_.store(false);
}

void AudioRender::Reset() {
  std::lock_guard<std::mutex> hold(chunkLock_);
  chunkLength_ = 0;
  readPosition_ = 0;
}

void AudioRender::SetVolume(int volume) { volume_.store(std::clamp(volume, 0, 100)); }
