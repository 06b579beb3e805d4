/*
 * Consumes two shared-memory rings whose fill counts are atomics lowered here once data has been
 * used. Frame entries name slots, so pictures are read in place and may be held through Take
 * before Consume gives them back; sound is copied out instead. Read positions stay private to the
 * readers, and waiting compares a shared count with the value last acted on.
 */
#include "RingReaders.h"

#include <algorithm>
#include <cstring>

#include "RingWait.h"

using share::Atomic;

FrameRingReader::FrameRingReader(void* block, int64_t frameBytes)
    : head_(static_cast<share::VideoShare*>(block)), block_(block), frameBytes_(frameBytes) {}

const uint8_t* FrameRingReader::Peek(bool& bad) const {
  bad = false;
  // framesQueued still includes entries taken but not consumed. With 3 queued and 2 taken, the
  // entry wanted is position_ + 2; with 3 taken there is none.
  if (Atomic(head_->framesQueued).load() <= taken_) return nullptr;
  int slot = head_->ring[(position_ + taken_) % share::kRingEntries];
  if (slot >= share::kSlotCount) {
    bad = true;
    return nullptr;
  }
  return share::SlotAddress(block_, slot, frameBytes_);
}

void FrameRingReader::Consume() {
  if (taken_ > 0) --taken_;
  // Read before the count drops, as that gives the entry back to the engine.
  int slot = head_->ring[position_];
  Atomic(head_->framesQueued).fetch_sub(1);
  if (slot != lastSlot_) {
    lastSlot_ = slot;
    Atomic(head_->slotsInUse).fetch_sub(1);
    share::WakeWaiters(head_->slotsInUse);  // an export waiting for a free slot
  }
  position_ = (position_ + 1) % share::kRingEntries;
}

bool FrameRingReader::Ended() const {
  // The end flag is raised after the last frame is queued: seen in this
  // order, a zero count means everything was consumed.
  return Atomic(head_->end).load() != 0 && Atomic(head_->framesQueued).load() <= 0;
}

bool FrameRingReader::Stopped() const { return Atomic(head_->end).load() == share::kEndStopped; }

void FrameRingReader::WaitForFrames(std::chrono::microseconds limit) const {
  share::WaitWhileEqual(head_->framesQueued, taken_, limit);
}

void FrameRingReader::SetReady() { Atomic(head_->readerReady).store(1); }

int PcmRingReader::Take(uint8_t* dest, int maxBytes, int align) {
  int available = Atomic(ring_->bytesAvailable).load();
  // Kept before rounding: with 3 bytes available and an align of 4 nothing is taken, and
  // WaitForSound then sleeps on 3 instead of spinning.
  seen_ = available;
  int n = std::min(available, maxBytes);
  n -= n % align;
  if (n <= 0) return 0;
  // With 100 bytes left before the ring's end and n = 300, this copies 100, then 200 from the
  // start. Without a wrap the second copy is empty.
  int first = std::min(n, share::kPcmRingBytes - position_);
  std::memcpy(dest, ring_->ring + position_, static_cast<size_t>(first));
  std::memcpy(dest + first, ring_->ring, static_cast<size_t>(n - first));
  position_ = (position_ + n) % share::kPcmRingBytes;
  Atomic(ring_->bytesAvailable).fetch_sub(n);
  share::WakeWaiters(ring_->bytesAvailable);  // an export waiting for room
  return n;
}

bool PcmRingReader::Ended(int align) {
  // The end flag is read before the count, so sound added before the flag was raised is still
  // seen.
  if (Atomic(ring_->end).load() == 0) return false;
  int available = Atomic(ring_->bytesAvailable).load();
  if (available > 0 && available < align) {
    // Less than one whole sample: nothing to encode.
    position_ = (position_ + available) % share::kPcmRingBytes;
    Atomic(ring_->bytesAvailable).fetch_sub(available);
    share::WakeWaiters(ring_->bytesAvailable);
    return true;
  }
  return available <= 0;
}

bool PcmRingReader::Stopped() const { return Atomic(ring_->end).load() == share::kEndStopped; }

void PcmRingReader::WaitForSound(std::chrono::microseconds limit) {
  share::WaitWhileEqual(ring_->bytesAvailable, seen_, limit);
}

void PcmRingReader::SetReady() { Atomic(ring_->readerReady).store(1); }
