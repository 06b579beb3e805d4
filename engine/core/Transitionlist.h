// The project's transitions between overlapping main-track items. An
// instance of the transitions library exists only while its transition is on
// screen, made with the frame size and length current at that moment.
//
// Edited on the main thread under the list's lock; applied on the player's
// video thread or the export thread, which only tries the lock and applies no
// transition to a frame while an edit holds it.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class CTransitionlist {
 public:
  CTransitionlist() = default;
  ~CTransitionlist();
  CTransitionlist(const CTransitionlist&) = delete;
  CTransitionlist& operator=(const CTransitionlist&) = delete;

  // A new transition of template `type` on [start, end): its identifier, or
  // -1 when the list is full.
  int Add(int type, int64_t start, int64_t end);
  int del(int id);
  int SetStartEndTime(int id, int64_t start, int64_t end);
  // Writes the transition on screen at `t` into frame A (B is the incoming
  // picture); nothing when none is on screen or an edit holds the list.
  void TranProcess(unsigned char* frameA, unsigned char* frameB, int64_t t);
  // Whether a transition is on screen at `t`; true when an edit holds the
  // list (the caller then prepares for one).
  bool ActiveAt(int64_t t);
  // Sets the frame size; instances of another size are dropped.
  void Init(int width, int height);
  void DestoryEffectInstance();
  int count();

 private:
  struct Entry {
    int32_t id;
    int32_t type;
    int64_t start;
    int64_t end;
    void* instance;
  };
  int IndexOf(int id) const;

  std::vector<Entry> entries_;
  int width_ = 0;
  int height_ = 0;
  std::mutex lock_;
};
