#include "CSubtitleBase.h"

CSubtitleBase::CSubtitleBase(const SubtitleItem& item, int width, int height, int64_t duration)
    : m_item(std::make_unique<SubtitleItem>(item)), m_width(width), m_height(height), m_duration(duration) {
  // The fixed text fields are trusted from here on: keep them terminated.
  m_item->text[kSubtitleTextSize - 1] = '\0';
  m_item->fontName[kSubtitleFontNameSize - 1] = '\0';
}

CSubtitleBase::~CSubtitleBase() = default;
