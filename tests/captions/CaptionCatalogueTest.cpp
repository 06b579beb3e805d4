// The template table, the record layout, the setters and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CaptionTestSupport.h"
#include "Utf8Field.h"

using namespace captiontest;

namespace {

// Reads a caption's settings into a zeroed record. EXPECT is used because gtest's ASSERT macros
// need a void function, so a refused call is reported and the test goes on with zeros.
SubtitleItem Params(SubtitleHandle h) {
  SubtitleItem item{};
  EXPECT_EQ(getSubtitleEffectParam(h, &item), 0);
  return item;
}

}  // namespace

// The count of 15 covers 14 usable templates plus a closing row whose id is 0.
TEST(CaptionCatalogue, RowsIdsAndTypes) {
  EXPECT_EQ(getSubtitleEffectCount(), 15);
  EXPECT_EQ(EffectCount, 15);
  // The ids form two runs, 99000 to 99005 and 99010 to 99017, so an id can't be computed from its
  // index alone.
  const int ids[15] = {99000, 99001, 99002, 99003, 99004, 99005, 99010, 99011,
                       99012, 99013, 99014, 99015, 99016, 99017, 0};
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(getSubtitleEffectIDByIndex(i), ids[i]) << i;
    // Indexes 6 to 13 are the scroll templates, type 1. The closing row also answers 0, so a type
    // of 0 doesn't prove that an id can be made.
    EXPECT_EQ(getSubtitleEffectTypeById(ids[i]), i >= 6 && i < 14 ? 1 : 0) << ids[i];
  }
  // One past the end and one before the start give -1, which stays distinct from the closing row's
  // id of 0.
  EXPECT_EQ(getSubtitleEffectIDByIndex(15), -1);
  EXPECT_EQ(getSubtitleEffectIDByIndex(-1), -1);
  EXPECT_EQ(getSubtitleEffectTypeById(99006), -1);
  EXPECT_EQ(getSubtitleEffectTypeById(-1), -1);
}

TEST(CaptionCatalogue, UnknownIdsAndTheClosingRowMakeNothing) {
  // 0 is in the table yet makes no caption; 99006 and 99009 are the ends of the gap between the
  // runs, and 99018 is just past the last id.
  for (int id : {0, 99006, 99009, 99018, 1, -99000})
    EXPECT_EQ(getSubtitleEffectById(id, 640, 480, kSecond), nullptr) << id;
}

TEST(CaptionCatalogue, EveryTemplateStartsFromItsDefaultCaption) {
  EnsureGuiApp();
  // Stops at 14 because row 14 is the closing row, which makes no caption.
  for (int i = 0; i < 14; ++i) {
    const int id = getSubtitleEffectIDByIndex(i);
    Caption c(id, 640, 480, 10 * kSecond);
    ASSERT_NE(c.handle(), nullptr) << id;
    const SubtitleItem it = Params(c.handle());
    EXPECT_STREQ(it.text, "Sample Text");
    EXPECT_STREQ(it.fontName, "Arial");
    EXPECT_EQ(it.fontSize, 32);
    EXPECT_EQ(it.fontStyle, 0);
    // Colours are packed with alpha in the top byte, then red, green and blue: this is opaque red,
    // and the shadow below is black at alpha 127.
    EXPECT_EQ(it.fontColor, 0xFFFF0000u);
    EXPECT_EQ(it.borderColor, 0xFFFFFFFFu);
    EXPECT_EQ(it.shadowColor, 0x7F000000u);
    EXPECT_EQ(it.x, 0);
    EXPECT_EQ(it.y, 0);
    EXPECT_EQ(it.textAlignment, 1);
    EXPECT_EQ(it.horizontalAlignment, 1);
    // Only 99000 starts vertically centred (1); the others sit at the bottom of the frame (2).
    EXPECT_EQ(it.verticalAlignment, id == 99000 ? 1 : 2) << id;
    EXPECT_EQ(it.noWrap, 1);
    // The template's own part of the record is not handed out.
    EXPECT_EQ(it.recordSize, 0);
    EXPECT_EQ(it.animation, nullptr);
    // The caption's own item, reached through the base class, still holds the animation pointer
    // and record size that the copy above lacks.
    const SubtitleItem& own = static_cast<CSubtitleBase*>(c.handle())->item();
    EXPECT_EQ(own.recordSize, i >= 6 ? 40 : 32) << id;
    ASSERT_NE(own.animation, nullptr);
    if (i >= 6) {
      // Directions run in id order: index 6 (99010) has direction 0 and index 13 (99017) has
      // direction 7. The cast holds only for these scroll rows.
      EXPECT_EQ(static_cast<const SubtitleScrollRecord*>(own.animation)->direction, i - 6);
    }
  }
}

TEST(CaptionCatalogue, AnimationRecordsOfTheTemplates) {
  EnsureGuiApp();
  // In the fly-in rows a type names an edge: 1 left, 2 right, 16 top, 32 bottom. So 99002 enters
  // from the left (1) and leaves to the right (2), and 99003 swaps the two; 256 is the fade.
  struct Row {
    int id, inType, outType;
  } rows[] = {{99000, 0, 0}, {99001, 256, 256}, {99002, 1, 2}, {99003, 2, 1}, {99004, 16, 32}, {99005, 32, 16}};
  for (const Row& r : rows) {
    Caption c(r.id, 64, 64, kSecond);
    // This cast fits ids below 99010 only, since the scroll templates keep a different record
    // behind the same pointer.
    const auto* anim = static_cast<const SubtitleAnimation*>(static_cast<CSubtitleBase*>(c.handle())->item().animation);
    EXPECT_EQ(anim->inType, r.inType) << r.id;
    EXPECT_EQ(anim->outType, r.outType) << r.id;
    // A phase without a type has no length; the others last three seconds, stored as 3000000.
    EXPECT_EQ(anim->inDuration, r.inType ? 3 * kSecond : 0) << r.id;
    EXPECT_EQ(anim->outDuration, r.outType ? 3 * kSecond : 0) << r.id;
  }
}

TEST(CaptionCatalogue, SettersStoreWhatParamReports) {
  Caption c(99000, 320, 240, kSecond);
  SubtitleHandle h = c.handle();
  EXPECT_EQ(setSubtitleEffectBorderColor(h, 0xFF00FF00u), 0);
  // The record is also read as plain bytes, because a caller may depend on its layout: the border
  // colour must stay at byte 1100. Copying it out avoids reading an integer through a byte
  // pointer.
  unsigned char raw[kSubtitleParamSize];
  ASSERT_EQ(getSubtitleEffectParam(h, raw), 0);
  uint32_t border;
  std::memcpy(&border, raw + 1100, 4);
  EXPECT_EQ(border, 0xFF00FF00u);

  // Each value differs from the template's default, so a setter that stored nothing would be
  // noticed.
  EXPECT_EQ(setSubtitleEffectText(h, "Hello"), 0);
  EXPECT_EQ(setSubtitleEffectFontName(h, "DejaVu Serif"), 0);
  EXPECT_EQ(setSubtitleEffectFontSize(h, 40), 0);
  EXPECT_EQ(setSubtitleEffectFontStyle(h, 5), 0);
  EXPECT_EQ(setSubtitleEffectFontColor(h, 0x8011AA33u), 0);
  EXPECT_EQ(setSubtitleEffectShadowColor(h, 0x01020304u), 0);
  EXPECT_EQ(setSubtitleEffectTextPosition(h, 12, -7), 0);
  EXPECT_EQ(setSubtitleEffectTextAlignment(h, 2), 0);
  EXPECT_EQ(setSubtitleEffectHorizontalAlignment(h, 0), 0);
  EXPECT_EQ(setSubtitleEffectVerticalAlignment(h, 0), 0);
  EXPECT_EQ(setSubtitleEffectNoWrap(h, 0), 0);
  // Everything is read back after the last setter, so one that overwrote another's field would
  // show up too.
  const SubtitleItem it = Params(h);
  EXPECT_STREQ(it.text, "Hello");
  EXPECT_STREQ(it.fontName, "DejaVu Serif");
  EXPECT_EQ(it.fontSize, 40);
  EXPECT_EQ(it.fontStyle, 5);
  EXPECT_EQ(it.fontColor, 0x8011AA33u);
  EXPECT_EQ(it.shadowColor, 0x01020304u);
  EXPECT_EQ(it.x, 12);
  EXPECT_EQ(it.y, -7);
  EXPECT_EQ(it.textAlignment, 2);
  EXPECT_EQ(it.horizontalAlignment, 0);
  EXPECT_EQ(it.verticalAlignment, 0);
  EXPECT_EQ(it.noWrap, 0);
}

TEST(CaptionCatalogue, PositionCodes) {
  // The tens digit picks the horizontal and the units digit the vertical alignment, each less one:
  // 23 gives 1 and 2. A code with either digit outside 1 to 3 changes neither.
  struct Case {
    int code, horizontal, vertical;
  } cases[] = {{11, 0, 0}, {12, 0, 1}, {13, 0, 2}, {21, 1, 0}, {22, 1, 1}, {23, 1, 2}, {31, 2, 0},
               {32, 2, 1}, {33, 2, 2}, {40, 7, 8}, {10, 7, 8}, {34, 7, 8}, {-11, 7, 8}, {0, 7, 8}};
  for (const Case& k : cases) {
    Caption c(99000, 320, 240, kSecond);
    // 7 and 8 are values no position code produces, so finding them afterwards proves the code
    // left both fields alone. The setters store them without a range check.
    setSubtitleEffectHorizontalAlignment(c.handle(), 7);
    setSubtitleEffectVerticalAlignment(c.handle(), 8);
    // An unknown code still returns 0; only a null handle is an error here.
    EXPECT_EQ(setSubtitleEffectTextPositionById(c.handle(), k.code), 0) << k.code;
    const SubtitleItem it = Params(c.handle());
    EXPECT_EQ(it.horizontalAlignment, k.horizontal) << k.code;
    EXPECT_EQ(it.verticalAlignment, k.vertical) << k.code;
  }
}

TEST(CaptionCatalogue, NullHandlesAreRefused) {
  unsigned char frame[16] = {};
  // Left unset on purpose: the call is refused and the item is never read.
  SubtitleItem item;
  EXPECT_EQ(SetSubtitleEffectArgs(nullptr, 2, 2, kSecond), -1);
  EXPECT_EQ(SubtitleEffectProcess(nullptr, frame, 0), -1);
  EXPECT_EQ(setSubtitleEffectTextPositionById(nullptr, 22), -1);
  EXPECT_EQ(getSubtitleEffectParam(nullptr, &item), -1);
  EXPECT_EQ(setSubtitleEffectText(nullptr, "x"), -1);
  EXPECT_EQ(setSubtitleEffectFontName(nullptr, "x"), -1);
  EXPECT_EQ(setSubtitleEffectFontSize(nullptr, 1), -1);
  EXPECT_EQ(setSubtitleEffectFontStyle(nullptr, 1), -1);
  EXPECT_EQ(setSubtitleEffectFontColor(nullptr, 1), -1);
  EXPECT_EQ(setSubtitleEffectBorderColor(nullptr, 1), -1);
  EXPECT_EQ(setSubtitleEffectShadowColor(nullptr, 1), -1);
  EXPECT_EQ(setSubtitleEffectTextPosition(nullptr, 1, 1), -1);
  EXPECT_EQ(setSubtitleEffectTextAlignment(nullptr, 1), -1);
  EXPECT_EQ(setSubtitleEffectHorizontalAlignment(nullptr, 1), -1);
  EXPECT_EQ(setSubtitleEffectVerticalAlignment(nullptr, 1), -1);
  EXPECT_EQ(setSubtitleEffectNoWrap(nullptr, 1), -1);
  // Destroying null must do nothing, as the Caption helper's destructor does it whenever creation
  // failed.
  SubtitleEffectDestroy(nullptr);

  // With a valid handle, a missing frame or output record is refused in the same way.
  Caption c(99000, 2, 2, kSecond);
  EXPECT_EQ(SubtitleEffectProcess(c.handle(), nullptr, 0), -1);
  EXPECT_EQ(getSubtitleEffectParam(c.handle(), nullptr), -1);
}

// Long texts are cut to fit their field with its terminator, never inside a
// UTF-8 character.
TEST(CaptionCatalogue, LongTextsAreCutAtCharacterBoundaries) {
  // One byte of each field goes to the terminator, leaving 1023 and 63. For four-byte characters,
  // 255 fit in 1023 bytes, giving 1020, and 15 fit in 63, giving 60. For the five-byte unit, 204
  // units take 1020 bytes and the next "a" still fits, but its emoji doesn't, giving 1021.
  struct Case {
    std::string unit;
    int repeat;
    size_t textBytes;  // kept in the 1024-byte text field
    size_t fontBytes;  // kept in the 64-byte font field
  } cases[] = {
      {"a", 2000, 1023, 63},
      {"\xC3\xA9", 1000, 1022, 62},          // é, two bytes
      {"\xE2\x82\xAC", 700, 1023, 63},       // €, three bytes
      {"\xF0\x9F\x98\x80", 500, 1020, 60},   // four bytes
      {"a\xF0\x9F\x98\x80", 400, 1021, 61},  // five-byte units: cut inside the emoji
  };
  for (const Case& k : cases) {
    std::string s;
    for (int i = 0; i < k.repeat; ++i) s += k.unit;
    Caption c(99000, 64, 64, kSecond);
    ASSERT_EQ(setSubtitleEffectText(c.handle(), s.c_str()), 0);
    ASSERT_EQ(setSubtitleEffectFontName(c.handle(), s.c_str()), 0);
    const SubtitleItem it = Params(c.handle());
    // The bounded length keeps a missing terminator from running past the field; it would show as
    // the full field size.
    EXPECT_EQ(strnlen(it.text, sizeof it.text), k.textBytes) << k.unit.size();
    EXPECT_EQ(strnlen(it.fontName, sizeof it.fontName), k.fontBytes) << k.unit.size();
    EXPECT_EQ(std::memcmp(it.text, s.data(), k.textBytes), 0);
    // What was kept is whole characters: it decodes without replacement.
    EXPECT_FALSE(QString::fromUtf8(it.text).contains(QChar::ReplacementCharacter));
    EXPECT_FALSE(QString::fromUtf8(it.fontName).contains(QChar::ReplacementCharacter));
  }
}

TEST(CaptionCatalogue, FieldCopyEdges) {
  // Eight bytes hold seven characters and the terminator.
  char field[8];
  // A null source counts as empty text, and the field is still terminated.
  EXPECT_EQ(CopyUtf8Field(field, sizeof field, nullptr), 0u);
  EXPECT_EQ(field[0], '\0');
  EXPECT_EQ(CopyUtf8Field(field, sizeof field, "1234567"), 7u);
  EXPECT_STREQ(field, "1234567");
  // Eight characters would need nine bytes, so the last one is dropped and the returned length is
  // what was kept, not the source's length.
  EXPECT_EQ(CopyUtf8Field(field, sizeof field, "12345678"), 7u);
  EXPECT_STREQ(field, "1234567");
  // Stray continuation bytes at the cut are dropped down to a lead byte.
  EXPECT_EQ(CopyUtf8Field(field, sizeof field, "\x80\x80\x80\x80\x80\x80\x80\x80\x80"), 0u);
  Caption c(99000, 64, 64, kSecond);
  // Null text is accepted and clears the caption, unlike a null handle.
  EXPECT_EQ(setSubtitleEffectText(c.handle(), nullptr), 0);
  EXPECT_STREQ(Params(c.handle()).text, "");
}
