// The writing side of the frame ring and the PCM ring (layouts in
// ShareLayout.h). Data is put in place first; the counters that announce it
// are raised afterwards with atomic additions.
#pragma once

#include <cstdint>

#include "ShareLayout.h"

namespace ffdec {

class FrameRingWriter {
 public:
  FrameRingWriter(share::VideoShare* head, int64_t slotSize)
      : head_(head), slotSize_(slotSize), slots_(share::SlotsToUse(slotSize)) {}

  // A new picture needs a free slot and a free ring entry.
  bool CanPutNew() const;
  // A repeat of the last picture needs only a ring entry.
  bool CanPutRepeat() const;
  bool HasPicture() const { return lastSlot_ >= 0; }
  // Ring entries put since the start or the last Reset.
  int64_t EntriesPut() const { return entriesPut_; }
  // The entries the reader has moved on by (VideoShare::readerDue).
  int64_t ReaderDue() const;
  // The reader is a preview, which moves on in time whether or not its
  // picture has come (VideoShare::readerKeepsTime).
  bool ReaderKeepsTime() const;
  // Entries the reader moves on by per picture packet decoded, for tests
  // (VideoShare::paceEntries); 0: no pace.
  int PaceEntries() const;
  // The size the reader wants new pictures at; 0 × 0 when it has not said.
  void WantedSize(int* width, int* height) const;

  // A new picture is written straight into the slot NewSlot() gives (while
  // CanPutNew() holds), then announced with PutNew().
  uint8_t* NewSlot() const { return share::SlotAddress(head_, nextSlot_, slotSize_); }
  void PutNew();
  void PutRepeat();

  // After a seek: positions and counters start again from 0.
  void Reset();

 private:
  share::VideoShare* head_;
  int64_t slotSize_;
  int slots_;  // the first slots_ of the ring's slots are cycled through
  int nextSlot_ = 0;
  int position_ = 0;
  int lastSlot_ = -1;
  int64_t entriesPut_ = 0;
};

class PcmRingWriter {
 public:
  explicit PcmRingWriter(share::AudioShare* ring) : ring_(ring) {}

  int64_t FreeBytes() const;
  // Puts `size` bytes (at most FreeBytes()).
  void Put(const uint8_t* data, int64_t size);
  // Puts `size` bytes of silence (at most FreeBytes()).
  void PutSilence(int64_t size);
  void Reset();

 private:
  // `data` null: silence.
  void Write(const uint8_t* data, int64_t size);

  share::AudioShare* ring_;
  int64_t position_ = 0;
};

}  // namespace ffdec
