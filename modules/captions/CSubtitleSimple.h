// A caption that stands still, or flies or fades in and out by its template's
// animation record. Also the drawing core of the scrolling captions.
#pragma once

#include <QImage>

#include "CSubtitleBase.h"
#include "CaptionText.h"

class CSubtitleSimple : public CSubtitleBase {
 public:
  static CSubtitleBase* CreateInstance(const SubtitleItem& item, int width, int height, int64_t duration);

  CSubtitleSimple(const SubtitleItem& item, int width, int height, int64_t duration);

  void OnParameterChanged() override;
  void Proc(unsigned char* frame, int64_t t) override;

  // The measured text box and the alignment offsets of the last layout.
  int textWidth() const { return m_textWidth; }
  int textHeight() const { return m_textHeight; }
  float offsetX() const { return m_offsetX; }
  float offsetY() const { return m_offsetY; }

 protected:
  // Makes the drawing surface cover the frame; false when the frame cannot be
  // drawn on (no text laid out, or an empty frame size).
  bool bindFrame(unsigned char* frame);
  // Draws the text box with its top left corner at (x, y), truncated to pixels.
  void drawTextAt(double x, double y);
  // The time brought into 0..duration (0 for a length of 0 or less).
  int64_t clampTime(int64_t t) const;

  const SubtitleAnimation* m_animation;
  int m_textWidth = 0;
  int m_textHeight = 0;

 private:
  void runEffect(int32_t type, int64_t elapsed, int64_t length);

  unsigned char* m_boundFrame = nullptr;
  int m_boundWidth = 0;
  int m_boundHeight = 0;
  QImage m_surface;
  CaptionText m_text;
  float m_offsetX = 0;
  float m_offsetY = 0;
};
