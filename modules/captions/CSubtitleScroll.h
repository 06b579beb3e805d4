// A caption that scrolls across the whole frame over its whole length, in one
// of eight directions given by its template's scroll record.
#pragma once

#include "CSubtitleSimple.h"

class CSubtitleScroll : public CSubtitleSimple {
 public:
  static CSubtitleBase* CreateInstance(const SubtitleItem& item, int width, int height, int64_t duration);

  CSubtitleScroll(const SubtitleItem& item, int width, int height, int64_t duration);

  void Proc(unsigned char* frame, int64_t t) override;

 private:
  int32_t m_direction;
};
