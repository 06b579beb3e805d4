// The project's captions, each an instance of the captions library drawn
// over the composed frame while the time lies within [start, end].
//
// Edited on the main thread and drawn on the player's video thread or the
// export thread, both under the list's lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class CSubtitleList {
 public:
  struct Entry {
    int32_t id;
    int32_t templateId;
    int64_t start;
    int64_t end;
    void* instance;  // none when the library refused the template
  };

  CSubtitleList() = default;
  ~CSubtitleList();
  CSubtitleList(const CSubtitleList&) = delete;
  CSubtitleList& operator=(const CSubtitleList&) = delete;

  // A new caption: its identifier, or -1 when the list is full.
  int AddItem(int templateId, int64_t start, int64_t end);
  int DeleteItem(int id);
  // The caption's instance, or null (also for identifiers never handed out).
  void* InstanceOf(int id);
  bool Contains(int id);
  int SetItemTime(int id, int64_t start, int64_t end);
  int setItemText(int id, const char* text);
  int setItemTextAlignment(int id, int alignment);
  void SubtitleProc(unsigned char* frame, int64_t t);
  void Init(int width, int height);
  int count();
  int IdAt(int index);
  int64_t duration() const { return duration_; }
  // True when a caption is drawn at `t`.
  bool Covers(int64_t t);
  // The earliest caption start after `t`, or INT64_MAX.
  int64_t NextStartAfter(int64_t t);

  void subtitleLock() { lock_.lock(); }
  void subtitleunlock() { lock_.unlock(); }

 private:
  int IndexOf(int id) const;

  std::vector<Entry> entries_;
  int width_ = 0;
  int height_ = 0;
  int64_t duration_ = 0;
  std::mutex lock_;
};
