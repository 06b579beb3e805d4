// The base of the caption classes: the instance's own copy of its caption
// record, the frame size and the caption's length.
#pragma once

#include <cstdint>
#include <memory>

#include "captionbank/CaptionBank.h"

class CSubtitleBase {
 public:
  CSubtitleBase(const SubtitleItem& item, int width, int height, int64_t duration);
  virtual ~CSubtitleBase();
  CSubtitleBase(const CSubtitleBase&) = delete;
  CSubtitleBase& operator=(const CSubtitleBase&) = delete;

  // Re-derives the drawing state from the record; called after every change.
  virtual void OnParameterChanged() {}
  // Draws the caption at time t (µs since it began) onto a frame of
  // width x height pixels.
  virtual void Proc(unsigned char* frame, int64_t t) = 0;

  SubtitleItem& item() { return *m_item; }
  const SubtitleItem& item() const { return *m_item; }
  void setFrame(int width, int height, int64_t duration) {
    m_width = width;
    m_height = height;
    m_duration = duration;
  }
  int width() const { return m_width; }
  int height() const { return m_height; }
  int64_t duration() const { return m_duration; }

 protected:
  std::unique_ptr<SubtitleItem> m_item;
  int m_width;
  int m_height;
  int64_t m_duration;
};
