// The caption templates in their fixed order, closed by a row of zeros.
// Every lookup walks the rows in this order.
#pragma once

#include <cstdint>

#include "captionbank/CaptionBank.h"

class CSubtitleBase;

struct SubtitleTemplate {
  int32_t id;
  const char* name;
  int32_t type;  // 0 fixed or flying, 1 scrolling
  CSubtitleBase* (*factory)(const SubtitleItem& item, int width, int height, int64_t duration);
  SubtitleItem defaults;
};

constexpr int kSubtitleTemplateRows = 15;
extern const SubtitleTemplate SubtitleTemplateList[kSubtitleTemplateRows];

// The first row with the id, or null (the walk stops at the closing row;
// id 0 finds the closing row itself).
const SubtitleTemplate* FindSubtitleTemplate(int id);
