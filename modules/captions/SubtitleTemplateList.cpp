/*
 * Builds the table of caption templates at compile time and looks rows up by id. Each usable row
 * pairs a factory with a complete default caption, whose animation pointer leads to one of the
 * constant records here. An instance copies the caption but keeps pointing at that record, so the
 * records must live as long as the program.
 */
#include "SubtitleTemplateList.h"

#include "CSubtitleScroll.h"
#include "CSubtitleSimple.h"

namespace {

constexpr int64_t kPhase = 3000000;  // every animated phase lasts 3 s

constexpr SubtitleAnimation kSimple{};
// In a 10 s caption the fade in plays while t is below 3 s, the text then rests, and the fade out
// starts once less than 3 s remain.
constexpr SubtitleAnimation kFade{kSubtitleAnimFade, 0, kPhase, kSubtitleAnimFade, 0, kPhase};
constexpr SubtitleAnimation kLeftToRight{kSubtitleAnimLeft, 0, kPhase, kSubtitleAnimRight, 0, kPhase};
constexpr SubtitleAnimation kRightToLeft{kSubtitleAnimRight, 0, kPhase, kSubtitleAnimLeft, 0, kPhase};
constexpr SubtitleAnimation kTopToBottom{kSubtitleAnimTop, 0, kPhase, kSubtitleAnimBottom, 0, kPhase};
constexpr SubtitleAnimation kBottomToTop{kSubtitleAnimBottom, 0, kPhase, kSubtitleAnimTop, 0, kPhase};

// The scroll records carry an animation record that the scroll does not read.
constexpr SubtitleScrollRecord scroll(int32_t direction) {
  return {{kSubtitleAnimRight, 0, 0, kSubtitleAnimLeft, 0, 0}, direction, 0};
}
// The index equals the direction stored in the element, which lets scrolling() pick a record by
// direction.
constexpr SubtitleScrollRecord kScroll[8] = {scroll(0), scroll(1), scroll(2), scroll(3),
                                             scroll(4), scroll(5), scroll(6), scroll(7)};

// Writes no terminator; it relies on the field being zeroed beforehand, as item{} does in
// defaults().
constexpr void copyText(char* field, const char* text) {
  for (int i = 0; text[i] != '\0'; ++i) field[i] = text[i];
}

constexpr SubtitleItem defaults(int32_t verticalAlignment, int32_t recordSize, const void* record) {
  SubtitleItem item{};
  copyText(item.text, "Sample Text");
  copyText(item.fontName, "Arial");
  item.fontSize = 32;
  item.fontStyle = 0;
  item.fontColor = 0xFFFF0000u;
  item.borderColor = 0xFFFFFFFFu;
  item.shadowColor = 0x7F000000u;
  item.x = 0;
  item.y = 0;
  item.textAlignment = 1;
  item.horizontalAlignment = 1;
  item.verticalAlignment = verticalAlignment;
  // Must be non-zero for the centred horizontalAlignment above to count.
  item.noWrap = 1;
  item.recordSize = recordSize;
  item.animation = record;
  return item;
}

// The record's address is kept, so pass a namespace-scope constant, never a temporary.
constexpr SubtitleItem animated(int32_t verticalAlignment, const SubtitleAnimation& record) {
  return defaults(verticalAlignment, sizeof(SubtitleAnimation), &record);
}
constexpr SubtitleItem scrolling(int direction) {
  // Bottom alignment shows only in directions 0 and 1; the other paths compute y without the
  // vertical offset.
  return defaults(2, sizeof(SubtitleScrollRecord), &kScroll[direction]);
}

}  // namespace

// Callers see this order through getSubtitleEffectIDByIndex. A new row goes before the closing
// one, since the search by id stops there, and kSubtitleTemplateRows must grow with it.
const SubtitleTemplate SubtitleTemplateList[kSubtitleTemplateRows] = {
    {99000, "Simple", 0, &CSubtitleSimple::CreateInstance, animated(1, kSimple)},
    {99001, "Fade", 0, &CSubtitleSimple::CreateInstance, animated(2, kFade)},
    {99002, "Flying Left to Right", 0, &CSubtitleSimple::CreateInstance, animated(2, kLeftToRight)},
    {99003, "Flying Right to Left", 0, &CSubtitleSimple::CreateInstance, animated(2, kRightToLeft)},
    {99004, "Flying Top to Bottom", 0, &CSubtitleSimple::CreateInstance, animated(2, kTopToBottom)},
    {99005, "Flying Bottom to Top", 0, &CSubtitleSimple::CreateInstance, animated(2, kBottomToTop)},
    {99010, "Scroll Right", 1, &CSubtitleScroll::CreateInstance, scrolling(0)},
    {99011, "Scroll Left", 1, &CSubtitleScroll::CreateInstance, scrolling(1)},
    {99012, "Scroll Bottom", 1, &CSubtitleScroll::CreateInstance, scrolling(2)},
    {99013, "Scroll Top", 1, &CSubtitleScroll::CreateInstance, scrolling(3)},
    {99014, "Scroll Right Bottom", 1, &CSubtitleScroll::CreateInstance, scrolling(4)},
    {99015, "Scroll Right Top", 1, &CSubtitleScroll::CreateInstance, scrolling(5)},
    {99016, "Scroll Left Bottom", 1, &CSubtitleScroll::CreateInstance, scrolling(6)},
    {99017, "Scroll Left Top", 1, &CSubtitleScroll::CreateInstance, scrolling(7)},
    {0, nullptr, 0, nullptr, SubtitleItem{}},
};

const SubtitleTemplate* FindSubtitleTemplate(int id) {
  for (const SubtitleTemplate& row : SubtitleTemplateList) {
    // Compared before the end test, so that id 0 can match the closing row. An id such as 99006
    // passes every row, stops there and yields null.
    if (row.id == id) return &row;
    if (row.id == 0) break;
  }
  return nullptr;
}
