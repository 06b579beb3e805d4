// Cutting a component's images out of the sprite sheets, checked by the
// pixels of a sheet that holds its own coordinates.
#include "FormSkinFixture.h"

#include "VRXWindow.h"

namespace {

using namespace formskintest;
using SkinCutTest = FormSkinTest;

// Whether the image is exactly the area of a CoordinateSheet.
::testing::AssertionResult ReadsArea(const QImage &image, const QRect &area)
{
    // The size is compared before the pixels, so a null image, which is 0 x 0, fails here instead
    // of passing through loops that never run.
    if (image.size() != area.size())
        return ::testing::AssertionFailure() << "size " << image.width() << "x" << image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A pixel must be opaque as well as carry the right coordinates. For the area (128,
            // 20, 12, 20) the image's pixel (3, 4) has to read (131, 24). The first mismatch ends
            // the check.
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) != 255 || CoordinatesOf(pixel) != area.topLeft() + QPoint(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " read from "
                                                     << CoordinatesOf(pixel).x() << "," << CoordinatesOf(pixel).y();
        }
    return ::testing::AssertionSuccess();
}

// One expected cut. In the table below, kinds 1 to 3 are the whole area in three states, kind 4 is
// the area without its right r columns, and kinds 5 to 7 are those r columns in three states. At
// level 1 a state steps right by the width of its own part, so kind 6 starts at 128 + 12 = 140. At
// level 2 it steps down by the height, so kind 6 stays at x = 128 and starts at y = 20.
struct CutCase {
    int level;
    int kind;
    QRect area;  // what it reads of the sheet, top-left based
};

// An image area w = 40 (h = 20) at (100, 0) with r = 12, in both layouts.
const CutCase kCuts[] = {
    {1, 1, {100, 0, 40, 20}},  {1, 2, {140, 0, 40, 20}},  {1, 3, {180, 0, 40, 20}},
    {1, 4, {100, 0, 28, 20}},  {1, 5, {128, 0, 12, 20}},  {1, 6, {140, 0, 12, 20}},
    {1, 7, {152, 0, 12, 20}},  {2, 1, {100, 0, 40, 20}},  {2, 2, {100, 20, 40, 20}},
    {2, 3, {100, 40, 40, 20}}, {2, 4, {100, 0, 28, 20}},  {2, 5, {128, 0, 12, 20}},
    {2, 6, {128, 20, 12, 20}}, {2, 7, {128, 40, 12, 20}}, {3, 3, {100, 40, 40, 20}},
};

TEST_F(SkinCutTest, EveryKindReadsItsAreaInBothLayouts)
{
    // The sheet holds every area of the table: the furthest right ends at 180 + 40 = 220 and the
    // lowest at 40 + 20 = 60, so each expected pixel is opaque.
    UISkinAction::mainImage = CoordinateSheet(300, 100);
    for (const CutCase &c : kCuts) {
        SCOPED_TRACE(testing::Message() << "imgLevel " << c.level << ", kind " << c.kind);
        // The entry carries the same area, level and r as the direct cutArea call, so the
        // arithmetic and the copied pixels are both held to one expected area.
        const SkinComponentInfoPtr entry = SkinComponent("c").image(100, 0, 40, 20).level(c.level).round(0, 12);
        EXPECT_EQ(LoadSkinAction::cutArea(QRect(100, 0, 40, 20), c.level, 12, c.kind), c.area);
        EXPECT_TRUE(ReadsArea(LoadSkinAction::getFormImageByInfo(entry, c.kind), c.area));
        EXPECT_TRUE(ReadsArea(LoadSkinAction::getFormImageByInfo(entry, c.kind, true), c.area)) << "flipped alike";
    }
}

// The skin's rectangles are top-left based: kind 3 of (0, 10, 20, 8),
// stacked, lies two heights below, rows 26 to 33; on a 100-high sheet that
// is the area whose bottom-left corner is (0, 66) counted from the bottom.
TEST_F(SkinCutTest, StackedStatesAreCountedFromTheTop)
{
    UISkinAction::mainImage = CoordinateSheet(40, 100);
    const SkinComponentInfoPtr entry = SkinComponent("c").image(0, 10, 20, 8).level(2);
    // The size has to be asserted before the single pixels are read, since row 7 exists only in a
    // cut that succeeded.
    const QImage pressed = LoadSkinAction::getFormImageByInfo(entry, 3);
    ASSERT_TRUE(ReadsArea(pressed, QRect(0, 26, 20, 8)));
    EXPECT_EQ(CoordinatesOf(pressed.pixel(0, 0)).y(), 26);
    EXPECT_EQ(CoordinatesOf(pressed.pixel(0, 7)).y(), 33);
    const int bottomUp = UISkinAction::mainImage.height() - 26 - 8;
    EXPECT_EQ(bottomUp, 66);
}

TEST_F(SkinCutTest, CutsTooSmallOrOfNoSheetGiveNoImage)
{
    // All three sheets are set, so a null result below comes from the entry or the kind and not
    // from an unset sheet.
    UISkinAction::mainImage = UISkinAction::langImage = UISkinAction::publicImage = CoordinateSheet(300, 100);
    struct Case {
        const char *what;
        SkinComponentInfoPtr entry;
        int kind;
    };
    // Two of the combo cases fail only through the derived width: kind 5 is r = 1 wide, and kind 4
    // is 10 - 12 = -2 wide, although the image area itself is large enough.
    const Case cases[] = {
        {"image area 1 wide", SkinComponent("c").image(10, 10, 1, 20), 1},
        {"image area 1 wide, hover", SkinComponent("c").image(10, 10, 1, 20), 2},
        {"image area 0 high", SkinComponent("c").image(10, 10, 20, 0), 1},
        {"no image area", SkinComponent("c"), 1},
        {"combo button r = 1", SkinComponent("c").image(10, 10, 40, 20).round(0, 1), 5},
        {"combo body wider than the area", SkinComponent("c").image(10, 10, 10, 20).round(0, 12), 4},
        {"imagetype 4", SkinComponent("c").image(10, 10, 40, 20).sheet(4), 1},
        {"imagetype 0", SkinComponent("c").image(10, 10, 40, 20).sheet(0), 1},
        {"kind 0", SkinComponent("c").image(10, 10, 40, 20), 0},
        {"kind 8", SkinComponent("c").image(10, 10, 40, 20), 8},
        {"larger than any skin needs", SkinComponent("c").image(0, 0, 20000, 20), 1},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(LoadSkinAction::getFormImageByInfo(c.entry, c.kind).isNull()) << c.what;
    EXPECT_TRUE(LoadSkinAction::getFormImageByInfo(nullptr, 1).isNull());
    // The counterpart of the cases above: it fixes the lower limit at 2 pixels a side, so a
    // stricter check would fail here.
    EXPECT_FALSE(LoadSkinAction::getFormImageByInfo(SkinComponent("c").image(10, 10, 2, 2), 1).isNull())
        << "2 x 2 is the smallest image";
}

TEST_F(SkinCutTest, EachImagetypeReadsItsSheet)
{
    // Each sheet has a colour of its own, so one pixel tells which sheet was read: 1 is the main
    // sheet, 2 the language sheet and 3 the public one.
    UISkinAction::mainImage = Solid(Qt::red, {50, 50});
    UISkinAction::langImage = Solid(Qt::green, {50, 50});
    UISkinAction::publicImage = Solid(Qt::blue, {50, 50});
    const QColor expected[] = {Qt::red, Qt::green, Qt::blue};
    for (int type = 1; type <= 3; ++type)
        EXPECT_EQ(LoadSkinAction::getFormImageByInfo(SkinComponent("c").image(0, 0, 10, 10).sheet(type), 1)
                      .pixelColor(5, 5),
                  expected[type - 1])
            << "imagetype " << type;
}

TEST_F(SkinCutTest, AreasBeyondTheSheetAreTransparent)
{
    UISkinAction::mainImage = CoordinateSheet(120, 30);
    // Side by side: the hover state lies half, the pressed state wholly
    // beyond the sheet's right edge.
    const SkinComponentInfoPtr entry = SkinComponent("c").image(70, 20, 30, 20);
    // The hover state starts at x = 70 + 30 = 100 and y = 20. On a 120 x 30 sheet that leaves its
    // columns 0 to 19 and rows 0 to 9 inside. The image still keeps the full 30 x 20 size.
    const QImage hover = LoadSkinAction::getFormImageByInfo(entry, 2);
    ASSERT_EQ(hover.size(), QSize(30, 20));
    EXPECT_EQ(CoordinatesOf(hover.pixel(0, 0)), QPoint(100, 20));
    // Pixel (19, 9) is the sheet's last one, (119, 29). The next two checks step just past it, one
    // to the right and one below.
    EXPECT_EQ(qAlpha(hover.pixel(19, 9)), 255);
    EXPECT_EQ(qAlpha(hover.pixel(20, 0)), 0) << "right of the sheet";
    EXPECT_EQ(qAlpha(hover.pixel(0, 10)), 0) << "below the sheet";
    // The pressed state starts at x = 130, past the sheet's width, and still gives an image of
    // full size instead of a null one.
    const QImage pressed = LoadSkinAction::getFormImageByInfo(entry, 3);
    ASSERT_EQ(pressed.size(), QSize(30, 20));
    EXPECT_EQ(qAlpha(pressed.pixel(15, 5)), 0);
    // A negative origin shifts the sheet into the image: with the area at (-10, -5), the sheet's
    // pixel (0, 0) lands at (10, 5).
    const QImage before = LoadSkinAction::getFormImageByInfo(SkinComponent("c").image(-10, -5, 20, 10), 1);
    ASSERT_EQ(before.size(), QSize(20, 10));
    EXPECT_EQ(qAlpha(before.pixel(0, 0)), 0) << "above and left of the sheet";
    EXPECT_EQ(CoordinatesOf(before.pixel(10, 5)), QPoint(0, 0));
}

// The form's own sheet is read again at every form application: when its
// file is missing its images are transparent, of their areas' sizes.
TEST_F(SkinCutTest, MissingFormSheetGivesTransparentImagesOfTheirSize)
{
    const SkinComponentInfoPtr own = SkinComponent("dialog").rect(0, 0, 200, 100).image(0, 0, 200, 22);
    // The form names gone.png, but only the public sheet is written, so applying the form finds no
    // sheet of its own.
    const QString skin = WriteDefaultSkin({Form("dialog", "gone.png", {own})},
                                          {{"publicImage.png", Solid(Qt::blue, {8, 8})}});
    LoadSkinAction::loadSkinXml(skin);
    // The stale red sheet would cover the whole title bar area. If applying the form left it in
    // place, the cut below would be opaque red.
    UISkinAction::mainImage = Solid(Qt::red, {300, 300});  // from an earlier form
    VRXWindow window;
    window.setName("dialog");
    LoadSkinAction::loadFormXmlInfo(&window);
    EXPECT_TRUE(UISkinAction::mainImage.isNull());
    // An absent sheet is not treated like a bad area: the entry is valid, so the result is
    // transparent and of full size, not null.
    const QImage cut = LoadSkinAction::getFormImageByInfo(own, 1);
    ASSERT_EQ(cut.size(), QSize(200, 22));
    for (const QPoint p : {QPoint(0, 0), QPoint(100, 11), QPoint(199, 21)})
        EXPECT_EQ(qAlpha(cut.pixel(p)), 0);
    EXPECT_EQ(window.titleBarImage().size(), QSize(200, 22)) << "the title bar gets the transparent image";
}

// The shared and the language sheets are replaced only by files that read.
TEST_F(SkinCutTest, MissingSharedSheetKeepsThePreviousOne)
{
    // Each call builds a form of its own, so the two skins have no entry in common.
    const auto form = [] { return Form("dialog", "dialog.png", {SkinComponent("dialog")}); };
    const QString full = WriteDefaultSkin({form()}, {{"dialog.png", Solid(Qt::red, {8, 8})},
                                                     {"publicImage.png", Solid(Qt::blue, {8, 8})},
                                                     {"I18n_en_us.png", Solid(Qt::green, {8, 8})}},
                                          "full");
    // The second skin covers both ways a sheet can fail to read: publicImage.png does not exist,
    // and I18n_en_us.png is an empty file that cannot be decoded.
    const QString bare = WriteDefaultSkin({form()}, {{"dialog.png", Solid(Qt::yellow, {8, 8})}}, "bare");
    QFile(bare + "/classical/I18n_en_us.png").open(QIODevice::WriteOnly);  // there, but no image
    VRXWindow window;
    window.setName("dialog");

    // The first skin fills all three sheets, which gives the second one something to keep.
    LoadSkinAction::loadSkinXml(full);
    LoadSkinAction::loadFormXmlInfo(&window);
    EXPECT_EQ(UISkinAction::publicImage.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(UISkinAction::langImage.pixelColor(0, 0), QColor(Qt::green));

    LoadSkinAction::loadSkinXml(bare);
    LoadSkinAction::loadFormXmlInfo(&window);
    // Yellow shows that the second skin really was applied, so the blue and green below were kept
    // and not merely left by a load that did nothing.
    EXPECT_EQ(UISkinAction::mainImage.pixelColor(0, 0), QColor(Qt::yellow)) << "the form's own is replaced";
    EXPECT_EQ(UISkinAction::publicImage.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(UISkinAction::langImage.pixelColor(0, 0), QColor(Qt::green));
    // Qt does not decode PNG files to the premultiplied format, so this shows that the sheet was
    // converted after reading.
    EXPECT_EQ(UISkinAction::publicImage.format(), QImage::Format_ARGB32_Premultiplied);
}

}  // namespace
