// The exported functions of libCaptionBank_mac. No exception leaves them.
#include <cstring>

#include "CSubtitleBase.h"
#include "SubtitleTemplateList.h"
#include "Utf8Field.h"
#include "captionbank/CaptionBank.h"

namespace {

// The handle is the CSubtitleBase pointer a template's factory returned, so this cast must name
// that same type.
CSubtitleBase* instance(SubtitleHandle handle) { return static_cast<CSubtitleBase*>(handle); }

// Runs an edit of the instance's record, then re-lays the text out.
template <typename Edit>
int edit(SubtitleHandle handle, Edit&& change) {
  CSubtitleBase* caption = instance(handle);
  if (caption == nullptr) return -1;
  try {
    // The edit lands before the layout, which reads the record. If the layout throws, the caller
    // gets -1 but the new value stays stored.
    change(caption->item());
    caption->OnParameterChanged();
  } catch (...) {
    return -1;
  }
  return 0;
}

}  // namespace

extern "C" {

// The header's extern declaration gives this const external linkage; without it a namespace-scope
// const would be internal to this file.
const int EffectCount = kSubtitleTemplateRows;

int getSubtitleEffectCount() { return EffectCount; }

int getSubtitleEffectIDByIndex(int index) {
  if (index < 0 || index >= kSubtitleTemplateRows) return -1;
  return SubtitleTemplateList[index].id;
}

int getSubtitleEffectTypeById(int id) {
  const SubtitleTemplate* row = FindSubtitleTemplate(id);
  return row ? row->type : -1;
}

SubtitleHandle getSubtitleEffectById(int id, int width, int height, int64_t duration) {
  const SubtitleTemplate* row = FindSubtitleTemplate(id);
  // Id 0 finds the closing row, whose factory is null, so testing the row alone would not be
  // enough.
  if (row == nullptr || row->factory == nullptr) return nullptr;
  try {
    // The factories use nothrow new, so a failed object allocation comes back as null; allocations
    // inside the constructors can still throw, hence the catch.
    return row->factory(row->defaults, width, height, duration);
  } catch (...) {
    return nullptr;
  }
}

int SetSubtitleEffectArgs(SubtitleHandle handle, int width, int height, int64_t duration) {
  CSubtitleBase* caption = instance(handle);
  if (caption == nullptr) return -1;
  // The frame size goes in first because the layout derives the font scale and the alignment
  // offsets from it.
  caption->setFrame(width, height, duration);
  try {
    caption->OnParameterChanged();
  } catch (...) {
    return -1;
  }
  return 0;
}

int SetSubtitleEffectDesignSize(SubtitleHandle handle, int width, int height) {
  CSubtitleBase* caption = instance(handle);
  if (caption == nullptr) return -1;
  // If either side is 0 or less, both become 0 and the scale is 1. With a design height of 1080 on
  // a 2160 frame, font size 32 is laid out at 64 pixels.
  caption->setDesignSize(width, height);
  try {
    caption->OnParameterChanged();
  } catch (...) {
    return -1;
  }
  return 0;
}

int SubtitleEffectProcess(SubtitleHandle handle, unsigned char* frame, int64_t t) {
  CSubtitleBase* caption = instance(handle);
  if (caption == nullptr || frame == nullptr) return -1;
  try {
    // Proc reports nothing back, so 0 is also returned when it draws nothing, as with an empty
    // text.
    caption->Proc(frame, t);
  } catch (...) {
    return -1;
  }
  return 0;
}

// The virtual destructor lets the base pointer delete either caption class; a null handle is a
// no-op.
void SubtitleEffectDestroy(SubtitleHandle handle) { delete instance(handle); }

int getSubtitleEffectParam(SubtitleHandle handle, void* out) {
  CSubtitleBase* caption = instance(handle);
  if (caption == nullptr || out == nullptr) return -1;
  // The copy stops before recordSize and the animation pointer, so out needs room for 1132 bytes
  // and receives no internal address.
  std::memcpy(out, &caption->item(), kSubtitleParamSize);
  return 0;
}

int setSubtitleEffectText(SubtitleHandle handle, const char* text) {
  // A null text empties the field. The old layout then remains, but Proc checks the record's text
  // first and draws nothing.
  return edit(handle, [&](SubtitleItem& it) { CopyUtf8Field(it.text, sizeof it.text, text); });
}

int setSubtitleEffectFontName(SubtitleHandle handle, const char* name) {
  return edit(handle, [&](SubtitleItem& it) { CopyUtf8Field(it.fontName, sizeof it.fontName, name); });
}

int setSubtitleEffectFontSize(SubtitleHandle handle, int size) {
  // Stored as given: the limit of 1 to 4096 pixels applies to the scaled size during layout, not
  // to the record.
  return edit(handle, [&](SubtitleItem& it) { it.fontSize = size; });
}

int setSubtitleEffectFontStyle(SubtitleHandle handle, int style) {
  return edit(handle, [&](SubtitleItem& it) { it.fontStyle = style; });
}

int setSubtitleEffectFontColor(SubtitleHandle handle, uint32_t color) {
  return edit(handle, [&](SubtitleItem& it) { it.fontColor = color; });
}

int setSubtitleEffectBorderColor(SubtitleHandle handle, uint32_t color) {
  return edit(handle, [&](SubtitleItem& it) { it.borderColor = color; });
}

int setSubtitleEffectShadowColor(SubtitleHandle handle, uint32_t color) {
  return edit(handle, [&](SubtitleItem& it) { it.shadowColor = color; });
}

int setSubtitleEffectTextPosition(SubtitleHandle handle, int x, int y) {
  return edit(handle, [&](SubtitleItem& it) {
    it.x = x;
    it.y = y;
  });
}

int setSubtitleEffectTextAlignment(SubtitleHandle handle, int alignment) {
  // The box is as wide as its longest line, so this shifts only shorter lines and leaves a
  // one-line caption where it is.
  return edit(handle, [&](SubtitleItem& it) { it.textAlignment = alignment; });
}

int setSubtitleEffectHorizontalAlignment(SubtitleHandle handle, int alignment) {
  // Takes effect only while noWrap is non-zero; a value outside 0..2 then leaves the previous
  // offset in place.
  return edit(handle, [&](SubtitleItem& it) { it.horizontalAlignment = alignment; });
}

int setSubtitleEffectVerticalAlignment(SubtitleHandle handle, int alignment) {
  return edit(handle, [&](SubtitleItem& it) { it.verticalAlignment = alignment; });
}

int setSubtitleEffectNoWrap(SubtitleHandle handle, int noWrap) {
  return edit(handle, [&](SubtitleItem& it) { it.noWrap = noWrap; });
}

int setSubtitleEffectTextPositionById(SubtitleHandle handle, int code) {
  return edit(handle, [&](SubtitleItem& it) {
    // Code 23 splits into 2 and 3 and stores 1 and 2: centred, at the bottom. Code 20 fails the
    // range test on its units, yet the call still returns 0.
    const int horizontal = code / 10, vertical = code % 10;
    if (horizontal >= 1 && horizontal <= 3 && vertical >= 1 && vertical <= 3) {
      it.horizontalAlignment = horizontal - 1;
      it.verticalAlignment = vertical - 1;
    }
  });
}

}  // extern "C"
