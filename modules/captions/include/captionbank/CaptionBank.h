// libCaptionBank_mac: animated captions drawn onto 32-bit frames.
//
// The edit engine creates one instance per caption on the timeline by template
// id, gives it the frame size and the caption's length, forwards the user's
// edits through the setters and draws it once per composed frame. Frames are
// W x H pixels of four bytes (blue, green, red, alpha), rows of W x 4 bytes,
// top row first. Times are signed 64-bit microseconds since the caption began.
//
// No call starts a thread or takes a lock: the caller serialises the calls on
// one instance. Drawing needs a QGuiApplication in the process; without one a
// caption draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#define CAPTIONBANK_API __attribute__((visibility("default")))

// Style bits of SubtitleItem::fontStyle.
enum : int32_t {
  kSubtitleBold = 1,
  kSubtitleItalic = 2,
  kSubtitleUnderline = 4,
  kSubtitleOutline = 8,
};

// Animation kinds of an in or out phase (0: none).
enum : int32_t {
  kSubtitleAnimLeft = 1,
  kSubtitleAnimRight = 2,
  kSubtitleAnimTop = 16,
  kSubtitleAnimBottom = 32,
  kSubtitleAnimFade = 256,
};

// The animation of a template: what plays while the caption comes in and
// while it goes out. Durations in microseconds.
struct SubtitleAnimation {
  int32_t inType;
  int32_t pad0;
  int64_t inDuration;
  int32_t outType;
  int32_t pad1;
  int64_t outDuration;
};
static_assert(sizeof(SubtitleAnimation) == 32);
static_assert(offsetof(SubtitleAnimation, inType) == 0);
static_assert(offsetof(SubtitleAnimation, inDuration) == 8);
static_assert(offsetof(SubtitleAnimation, outType) == 16);
static_assert(offsetof(SubtitleAnimation, outDuration) == 24);

// The record of a scrolling template: an animation record that the scroll
// does not read, then its direction 0..7.
struct SubtitleScrollRecord {
  SubtitleAnimation animation;
  int32_t direction;
  int32_t pad0;
};
static_assert(sizeof(SubtitleScrollRecord) == 40);
static_assert(offsetof(SubtitleScrollRecord, animation) == 0);
static_assert(offsetof(SubtitleScrollRecord, direction) == 32);

constexpr int kSubtitleTextSize = 1024;
constexpr int kSubtitleFontNameSize = 64;

// One caption: text, font, style, colours, position and alignments.
// Colours are 0xAARRGGBB (in memory: blue, green, red, alpha).
struct SubtitleItem {
  char text[kSubtitleTextSize];          // UTF-8, zero-terminated; empty draws nothing
  char fontName[kSubtitleFontNameSize];  // zero-terminated font family name
  int32_t fontSize;                      // pixels (one point per pixel)
  int32_t fontStyle;                     // kSubtitleBold | kSubtitleItalic | ...
  uint32_t fontColor;
  uint32_t borderColor;  // stored and reported, not drawn
  uint32_t shadowColor;  // stored and reported, not drawn
  int32_t x;             // text box position, pixels from the left
  int32_t y;             // text box position, pixels from the top
  int32_t textAlignment;        // lines inside the box: 0 left, 1 centre, 2 right
  int32_t horizontalAlignment;  // box in the frame: 0 left, 1 centre, 2 right (with noWrap)
  int32_t verticalAlignment;    // box in the frame: 0 top, 1 middle, 2 bottom
  int32_t noWrap;               // non-zero: the horizontal alignment applies
  int32_t recordSize;           // size of *animation: 32, or 40 for scrolling templates
  const void* animation;        // the template's static record
};
static_assert(sizeof(SubtitleItem) == 1144);
static_assert(offsetof(SubtitleItem, text) == 0);
static_assert(offsetof(SubtitleItem, fontName) == 1024);
static_assert(offsetof(SubtitleItem, fontSize) == 1088);
static_assert(offsetof(SubtitleItem, fontStyle) == 1092);
static_assert(offsetof(SubtitleItem, fontColor) == 1096);
static_assert(offsetof(SubtitleItem, borderColor) == 1100);
static_assert(offsetof(SubtitleItem, shadowColor) == 1104);
static_assert(offsetof(SubtitleItem, x) == 1108);
static_assert(offsetof(SubtitleItem, y) == 1112);
static_assert(offsetof(SubtitleItem, textAlignment) == 1116);
static_assert(offsetof(SubtitleItem, horizontalAlignment) == 1120);
static_assert(offsetof(SubtitleItem, verticalAlignment) == 1124);
static_assert(offsetof(SubtitleItem, noWrap) == 1128);
static_assert(offsetof(SubtitleItem, recordSize) == 1132);
static_assert(offsetof(SubtitleItem, animation) == 1136);

// What getSubtitleEffectParam hands out: text to noWrap.
constexpr int kSubtitleParamSize = 1132;

// An instance, opaque to callers.
typedef void* SubtitleHandle;

extern "C" {

// Rows of the template table, the closing row of zeros included: 15.
CAPTIONBANK_API extern const int EffectCount;

CAPTIONBANK_API int getSubtitleEffectCount();
// The id of table row 0..14 (0 for the closing row); -1 outside.
CAPTIONBANK_API int getSubtitleEffectIDByIndex(int index);
// 0 for a fixed or flying template, 1 for a scrolling one; -1 for an unknown id.
CAPTIONBANK_API int getSubtitleEffectTypeById(int id);
// A new instance with the template's default caption; null for 0 or an unknown id.
CAPTIONBANK_API SubtitleHandle getSubtitleEffectById(int id, int width, int height, int64_t duration);
CAPTIONBANK_API int SetSubtitleEffectArgs(SubtitleHandle handle, int width, int height, int64_t duration);
// The frame the caption's font size and position are given in (0 x 0, the
// default: the frame it is drawn on). Drawn on a frame of another size they
// follow it: the font size and y scale with the height, x with the width.
// -1 for a null handle, else 0.
CAPTIONBANK_API int SetSubtitleEffectDesignSize(SubtitleHandle handle, int width, int height);
// Draws the caption at time t onto a frame of the instance's size.
// -1 for a null handle or a null frame, else 0.
CAPTIONBANK_API int SubtitleEffectProcess(SubtitleHandle handle, unsigned char* frame, int64_t t);
CAPTIONBANK_API void SubtitleEffectDestroy(SubtitleHandle handle);
// Copies the first kSubtitleParamSize bytes of the instance's caption to out.
CAPTIONBANK_API int getSubtitleEffectParam(SubtitleHandle handle, void* out);

// Setters: store the value, re-lay the text out, return 0 (-1 for a null handle).
// Texts longer than their field are cut at a UTF-8 character boundary.
CAPTIONBANK_API int setSubtitleEffectText(SubtitleHandle handle, const char* text);
CAPTIONBANK_API int setSubtitleEffectFontName(SubtitleHandle handle, const char* name);
CAPTIONBANK_API int setSubtitleEffectFontSize(SubtitleHandle handle, int size);
CAPTIONBANK_API int setSubtitleEffectFontStyle(SubtitleHandle handle, int style);
CAPTIONBANK_API int setSubtitleEffectFontColor(SubtitleHandle handle, uint32_t color);
CAPTIONBANK_API int setSubtitleEffectBorderColor(SubtitleHandle handle, uint32_t color);
CAPTIONBANK_API int setSubtitleEffectShadowColor(SubtitleHandle handle, uint32_t color);
CAPTIONBANK_API int setSubtitleEffectTextPosition(SubtitleHandle handle, int x, int y);
CAPTIONBANK_API int setSubtitleEffectTextAlignment(SubtitleHandle handle, int alignment);
CAPTIONBANK_API int setSubtitleEffectHorizontalAlignment(SubtitleHandle handle, int alignment);
CAPTIONBANK_API int setSubtitleEffectVerticalAlignment(SubtitleHandle handle, int alignment);
CAPTIONBANK_API int setSubtitleEffectNoWrap(SubtitleHandle handle, int noWrap);
// Position code: tens = horizontal alignment + 1, units = vertical alignment + 1
// (11..33); any other code changes nothing.
CAPTIONBANK_API int setSubtitleEffectTextPositionById(SubtitleHandle handle, int code);

}  // extern "C"
