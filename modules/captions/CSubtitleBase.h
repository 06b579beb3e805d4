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
  // The frame the record's font size and position are given in; 0 x 0: the
  // frame drawn on (see SetSubtitleEffectDesignSize).
  void setDesignSize(int width, int height) {
    m_designWidth = width > 0 && height > 0 ? width : 0;
    m_designHeight = width > 0 && height > 0 ? height : 0;
  }

 protected:
  // How much the record's sizes grow on the frame drawn on: horizontally
  // (x) and vertically (y, the font size).
  double scaleX() const { return m_designWidth > 0 && m_width > 0 ? double(m_width) / m_designWidth : 1.0; }
  double scaleY() const { return m_designHeight > 0 && m_height > 0 ? double(m_height) / m_designHeight : 1.0; }
  // The record's position in pixels of the frame drawn on.
  double itemX() const { return m_item->x * scaleX(); }
  double itemY() const { return m_item->y * scaleY(); }

  std::unique_ptr<SubtitleItem> m_item;
  int m_width;
  int m_height;
  int64_t m_duration;
  int m_designWidth = 0;
  int m_designHeight = 0;
};
