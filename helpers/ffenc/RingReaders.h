// The reading side of the rings the engine fills for "ffenc": frames from a
// frame ring, sound from a PCM ring. Each reader keeps its own positions,
// starting at 0, and lowers the engine's counters as it consumes.
#pragma once

#include <chrono>
#include <cstdint>

#include "ShareLayout.h"

class FrameRingReader {
 public:
  FrameRingReader(void* block, int64_t frameBytes);

  // The frame of the next queued ring entry past those taken, or null when
  // none is queued. Sets `bad` when the entry names no slot.
  const uint8_t* Peek(bool& bad) const;
  // Keeps the entry Peek returned in use (its slot is read later, in place):
  // the next Peek looks past it, and a Consume gives it back.
  void Take() { ++taken_; }
  // Done with the oldest entry taken, or with the one Peek returned when none
  // is: one entry less queued, and its slot free unless the next entry names
  // it again.
  void Consume();
  // True once the engine has said no more frames follow and all are consumed.
  bool Ended() const;
  // True once the engine has said to stop: the part is not whole.
  bool Stopped() const;
  // Sleeps until the engine queues a frame past those taken or ends the ring
  // (it wakes us), for at most `limit`.
  void WaitForFrames(std::chrono::microseconds limit) const;
  void SetReady();

 private:
  share::VideoShare* head_;
  void* block_;
  int64_t frameBytes_;
  int position_ = 0;  // the oldest entry not consumed
  int taken_ = 0;
  int lastSlot_ = -1;
};

class PcmRingReader {
 public:
  explicit PcmRingReader(void* block) : ring_(static_cast<share::AudioShare*>(block)) {}

  // Copies up to `maxBytes` of what is available, in whole multiples of
  // `align`, into `dest`; returns the bytes taken.
  int Take(uint8_t* dest, int maxBytes, int align);
  // True once the engine has said no more sound follows and all is taken.
  // A trailing partial sample (fewer than `align` bytes) is dropped then.
  bool Ended(int align);
  // True once the engine has said to stop: the part is not whole.
  bool Stopped() const;
  // Sleeps until the engine adds sound or ends the ring after a Take that
  // found too little, for at most `limit`.
  void WaitForSound(std::chrono::microseconds limit);
  void SetReady();

 private:
  share::AudioShare* ring_;
  int position_ = 0;
  int32_t seen_ = 0;  // the count the last Take found
};
