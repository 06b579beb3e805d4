/*
 * Fills two shared-memory rings, one of pictures and one of sound, and wakes whoever waits on
 * their counters. Write positions are private to the writer, while the fill counts are shared;
 * here they only go up, except in the resets. Callers check for room first, because the put
 * methods check nothing themselves.
 */
#include "RingWriter.h"

#include <algorithm>
#include <cstring>

#include "RingWait.h"

namespace ffdec {

using share::Atomic;

bool FrameRingWriter::CanPutNew() const {
  return Atomic(head_->slotsInUse).load() < slots_ &&
         Atomic(head_->framesQueued).load() < share::kRingEntries;
}

bool FrameRingWriter::CanPutRepeat() const {
  return lastSlot_ >= 0 && Atomic(head_->framesQueued).load() < share::kRingEntries;
}

// The slot is counted before its entry is announced. With 3 slots, filling slot 2 makes slot 0
// next, while lastSlot_ stays 2 for repeats.
void FrameRingWriter::PutNew() {
  const int slot = nextSlot_;
  head_->ring[position_] = static_cast<uint8_t>(slot);
  Atomic(head_->slotsInUse).fetch_add(1);
  Atomic(head_->framesQueued).fetch_add(1);
  share::WakeWaiters(head_->framesQueued);  // an engine waiting for a picture
  position_ = (position_ + 1) % share::kRingEntries;
  lastSlot_ = slot;
  nextSlot_ = (slot + 1) % slots_;
  ++entriesPut_;
}

// Names the last slot again without raising slotsInUse, so several entries may share one slot.
void FrameRingWriter::PutRepeat() {
  head_->ring[position_] = static_cast<uint8_t>(lastSlot_);
  Atomic(head_->framesQueued).fetch_add(1);
  share::WakeWaiters(head_->framesQueued);
  position_ = (position_ + 1) % share::kRingEntries;
  ++entriesPut_;
}

int64_t FrameRingWriter::ReaderDue() const { return Atomic(head_->readerDue).load(); }

bool FrameRingWriter::ReaderKeepsTime() const { return Atomic(head_->readerKeepsTime).load() == 1; }

int FrameRingWriter::PaceEntries() const { return std::clamp(Atomic(head_->paceEntries).load(), 0, 1000); }

void FrameRingWriter::WantedSize(int* width, int* height) const {
  *width = Atomic(head_->wantedWidth).load();
  *height = Atomic(head_->wantedHeight).load();
}

void FrameRingWriter::Reset() {
  Atomic(head_->slotsInUse).store(0);
  Atomic(head_->framesQueued).store(0);
  nextSlot_ = 0;
  position_ = 0;
  // Blocks repeats until the next PutNew.
  lastSlot_ = -1;
  entriesPut_ = 0;
}

int64_t PcmRingWriter::FreeBytes() const {
  int64_t available = Atomic(ring_->bytesAvailable).load();
  // The clamp keeps the result within the ring's size even if the shared count is out of range.
  return std::clamp<int64_t>(share::kPcmRingBytes - available, 0, share::kPcmRingBytes);
}

void PcmRingWriter::Put(const uint8_t* data, int64_t size) { Write(data, size); }

void PcmRingWriter::PutSilence(int64_t size) { Write(nullptr, size); }

void PcmRingWriter::Write(const uint8_t* data, int64_t size) {
  auto place = [data](uint8_t* to, int64_t from, int64_t bytes) {
    if (data != nullptr)
      std::memcpy(to, data + from, static_cast<size_t>(bytes));
    else
      std::memset(to, 0, static_cast<size_t>(bytes));
  };
  // With 100 bytes left before the ring's end, a 300-byte write puts 100 there and 200 at the
  // start.
  int64_t first = std::min<int64_t>(size, share::kPcmRingBytes - position_);
  place(ring_->ring + position_, 0, first);
  if (size > first) place(ring_->ring, first, size - first);
  position_ = (position_ + size) % share::kPcmRingBytes;
  // Added once for both parts, so a wrapped write is never announced half done.
  Atomic(ring_->bytesAvailable).fetch_add(static_cast<int32_t>(size));
  share::WakeWaiters(ring_->bytesAvailable);  // an engine waiting for sound
}

void PcmRingWriter::Reset() {
  Atomic(ring_->bytesAvailable).store(0);
  position_ = 0;
}

}  // namespace ffdec
