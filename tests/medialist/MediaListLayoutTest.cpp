// The media lists' and the storyboard's descriptors and layout rules, without
// a window: every key's reading rule, colours, missing files; the media grid's
// placement and sizes in both modes; the storyboard's grid, its cells, drop
// index and insertion marker, and the mends for a pitch of 0 and for the rows
// the scroll-bar allowances lose.
#include <gtest/gtest.h>

#include "ItemDefaultInfo.h"
#include "MediaListFixture.h"
#include "MediaListGrid.h"
#include "StoryboardGrid.h"
#include "TransitionViewInfo.h"

#include <QFile>
#include <QGuiApplication>

namespace {

using medialisttest::writeImage;
using medialisttest::writePlist;

// A file that is no property list.
void writeBroken(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The open elements make the XML parser fail at the end of the text, after a start that looks
    // like a property list.
    file.write("<plist><dict><key>unclosed");
}

// googletest builds a new fixture for each test, so files written by one are not seen by the next.
// The same folder holds the descriptors and the images they name.
class Descriptors : public ::testing::Test {
protected:
    TestApplication<QGuiApplication> app;
    testsupport::TempDir dir;
    QString folder() const { return QString::fromStdString(dir.path()); }
};

// Eight digits put alpha first: 80FF0000 is alpha 0x80 = 128 and red 0xFF = 255. Six digits are
// opaque.
TEST_F(Descriptors, ColoursAreSixOrEightHexadecimalDigits)
{
    struct Case {
        const char *text;
        bool valid;
        int red, alpha;
    };
    // The refused texts are too short, empty, not hexadecimal and too long. Their red and alpha
    // are placeholders that the loop does not compare.
    const Case cases[] = {{"FF0000", true, 255, 255}, {"80FF0000", true, 255, 128}, {"F00", false, 0, 0},
                          {"", false, 0, 0},          {"GG0000", false, 0, 0},      {"00FF0000FF", false, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Both descriptor classes have their own getColor, and they have to agree on each text.
        for (const QColor colour : {ItemDefaultInfo::getColor(c.text), TransitionViewInfo::getColor(c.text)}) {
            ASSERT_EQ(colour.isValid(), c.valid);
            if (!c.valid)
                continue;
            EXPECT_EQ(colour.red(), c.red);
            EXPECT_EQ(colour.green(), 0);
            EXPECT_EQ(colour.alpha(), c.alpha);
            EXPECT_FLOAT_EQ(float(colour.alphaF()), float(c.alpha) / 255.0f);
        }
    }
}

TEST_F(Descriptors, MediaListDescriptorReadsEveryKeyByItsRule)
{
    // The two images differ in size, so a size check also shows which file was loaded.
    writeImage(dir.File("hover.png"), {4, 3}, Qt::green);
    writeImage(dir.File("add.png"), {5, 5}, Qt::blue);
    // "12" is written as a string element and 14 as an integer element, so the two font sizes
    // cover both ways to give a number. missing.png is named here but not written, and
    // itemViewImage is left out, to tell a missing file from an absent key.
    writePlist(dir.File("VideoListInfo.plist"),
               {{"itemViewFrame", "{{10, 10}, {100, 80}}"},
                {"itemViewMoveImage", "hover.png"},
                {"itemViewHightImage", "missing.png"},
                {"button2Frame", "{{0, 0}, {0, 16}}"},
                {"addButtonImage", "add.png"},
                {"textColor", "80FF0000"},
                {"bgColor", "F00"},
                {"textFontSize", "12"},
                {"textFontSize2", 14},
                {"pathLineWidth", 0},
                {"itemViewRadius", 7},
                {"dragSize", "{40, 30}"}});
    ItemDefaultInfo info;
    // The folder has to be set before initInfo, which gets only the bare name "VideoListInfo" and
    // finds both the list and its images there.
    info.setResourcePath(folder());
    ASSERT_TRUE(info.initInfo("VideoListInfo"));
    EXPECT_EQ(info.itemViewFrame, "{{10, 10}, {100, 80}}");
    EXPECT_EQ(info.itemViewMoveImage.size(), QSize(4, 3));
    EXPECT_TRUE(info.itemViewHightImage.isNull()) << "a missing image file gives no image";
    EXPECT_TRUE(info.itemViewImage.isNull()) << "an absent key gives no image";
    // Frames stay text as written, so even a zero width passes through unchanged.
    EXPECT_EQ(info.button2.frame, "{{0, 0}, {0, 16}}");
    EXPECT_EQ(info.addButton.image.size(), QSize(5, 5));
    EXPECT_EQ(info.textColor.alpha(), 128);
    EXPECT_FALSE(info.bgColor.isValid());
    EXPECT_EQ(info.textFontSize, 12) << "a text's integer value";
    EXPECT_EQ(info.textFontSize2, 14);
    EXPECT_EQ(info.textFontSize3, 0);
    EXPECT_EQ(info.pathLineWidth, 2) << "0 reads as 2";
    EXPECT_EQ(info.isExpandWidth, 0) << "absent reads as 0";
    EXPECT_EQ(info.isShowPath, 1) << "absent keeps 1";
    EXPECT_EQ(info.itemViewRadius, 7);
    EXPECT_EQ(info.dragSize, "{40, 30}");
    EXPECT_EQ(info.getImage("hover.png").size(), QSize(4, 3));
    EXPECT_TRUE(info.getImage("missing.png").isNull());
    EXPECT_TRUE(info.getImage("").isNull());
}

TEST_F(Descriptors, AbsentIntegersKeepOrTakeTheirDefaults)
{
    // An empty dictionary is still a valid list: initInfo succeeds and applies its rules for
    // absent keys.
    writePlist(dir.File("Empty.plist"), {});
    ItemDefaultInfo info;
    info.setResourcePath(folder());
    // The values set beforehand differ from what a fresh object holds, which shows whether an
    // absent key leaves a field alone or writes to it. isExpandWidth goes from 1 to 0, while
    // isShowPath stays at 0.
    info.itemViewRadius = 4;
    info.isShowPath = 0;
    info.isExpandWidth = 1;
    ASSERT_TRUE(info.initInfo("Empty"));
    EXPECT_EQ(info.pathLineWidth, 2);
    EXPECT_EQ(info.itemViewRadius, 4) << "kept when absent";
    EXPECT_EQ(info.isShowPath, 0) << "kept when absent";
    EXPECT_EQ(info.isExpandWidth, 0) << "0 when absent";
}

// A failed read must not apply even the defaults: pathLineWidth stays 0 here, where an empty but
// valid list makes it 2.
TEST_F(Descriptors, MissingOrBrokenMediaListDescriptorsChangeNothing)
{
    ItemDefaultInfo info;
    info.setResourcePath(folder());
    info.itemViewFrame = "{{1, 1}, {2, 2}}";
    EXPECT_FALSE(info.initInfo("Nothing"));
    writeBroken(dir.File("Broken.plist"));
    EXPECT_FALSE(info.initInfo("Broken"));
    EXPECT_EQ(info.itemViewFrame, "{{1, 1}, {2, 2}}");
    EXPECT_EQ(info.pathLineWidth, 0);
    EXPECT_EQ(info.isShowPath, 1);
}

TEST_F(Descriptors, StoryboardDescriptorReadsEveryKeyByItsRule)
{
    writeImage(dir.File("bg.png"), {8, 6}, Qt::red);
    // Some keys differ from their members' names: imageTransitionItemViewFrame fills
    // itemViewFrame. Renaming one side needs care for the other.
    writePlist(dir.File("TransitionListInfo.plist"), {{"imageTransitionItemViewFrame", "{{0, 0}, {5, 5}}"},
                                                      {"fameImageRect", "{{10, 10}, {100, 80}}"},
                                                      {"bgImage", "bg.png"},
                                                      {"frameImage", "none.png"},
                                                      {"viewNumFontSize", 8},
                                                      {"viewTitleFontSize", 12},
                                                      {"viewNumColor", "FF0000"},
                                                      {"isViewDataHeigth", 1},
                                                      {"videoViewRect", "{{5, 5}, {60, 40}}"},
                                                      {"transitionViewRect", "{{70, 5}, {20, 20}}"}});
    TransitionViewInfo info;
    ASSERT_TRUE(info.initInfo(QString::fromStdString(dir.File("TransitionListInfo.plist"))));
    // This class takes the whole file path and derives its resource folder from it; bg.png is then
    // found beside the descriptor.
    EXPECT_EQ(info.resourcePath, folder());
    EXPECT_EQ(info.itemViewFrame, "{{0, 0}, {5, 5}}");
    EXPECT_EQ(info.fameImageRect, "{{10, 10}, {100, 80}}");
    EXPECT_EQ(info.bgImage.size(), QSize(8, 6));
    EXPECT_TRUE(info.frameImage.isNull());
    EXPECT_EQ(info.viewNumFontSize, 9) << "8 or less reads as 9";
    EXPECT_EQ(info.viewTitleFontSize, 12);
    EXPECT_EQ(info.viewNumColor, QColor(Qt::red));
    EXPECT_FALSE(info.viewTitleColor.isValid());
    // These three keys are absent from the list, so the values are the defaults: 2, 1 and 0.
    EXPECT_EQ(info.pathLineWidth, 2);
    EXPECT_EQ(info.isShowPath, 1);
    EXPECT_EQ(info.itemViewRadius, 0);
    EXPECT_EQ(info.isViewDataHeigth, 1);
    EXPECT_EQ(info.videoViewRect, "{{5, 5}, {60, 40}}");
    EXPECT_EQ(info.transitionViewRect, "{{70, 5}, {20, 20}}");
    EXPECT_TRUE(info.getImage("").isNull());
    EXPECT_EQ(info.getImage("bg.png").size(), QSize(8, 6));
}

TEST_F(Descriptors, StoryboardDescriptorRefusesEmptyMissingAndBrokenPaths)
{
    writeBroken(dir.File("Broken.plist"));
    // Four ways to fail: no path, no such file, a folder in place of a file, and XML that breaks
    // off.
    for (const std::string &path : {std::string(), dir.File("Nothing.plist"), dir.path(), dir.File("Broken.plist")}) {
        SCOPED_TRACE(path);
        TransitionViewInfo info;
        info.fameImageRect = "kept";
        EXPECT_FALSE(info.initInfo(QString::fromStdString(path)));
        EXPECT_EQ(info.fameImageRect, "kept");
        EXPECT_TRUE(info.resourcePath.isEmpty());
        // A successful read without this key gives 2, so 0 shows that no default was applied
        // before the failure.
        EXPECT_EQ(info.pathLineWidth, 0);
        EXPECT_EQ(info.viewNumFontSize, 0);
    }
}

// ---- media list grid ----------------------------------------------------------------

const QRectF kCell(10, 10, 100, 80);

// Across, the pitch is two gaps and a cell, 2 * 10 + 100 = 120, and 400 / 120 gives 3 columns.
// Down, it is one gap and a cell, 10 + 80 = 90.
TEST(MediaListGrid, CellsStartOneGapInAndStepTwoGapsAndACell)
{
    const int columns = medialistgrid::columns(400, kCell);
    ASSERT_EQ(columns, 3);
    const double xs[] = {10, 130, 250};
    const double ys[] = {10, 100, 190};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(medialistgrid::cellFrame(i, columns, kCell), QRectF(xs[i % 3], ys[i / 3], 100, 80)) << i;
    // Fractions: the first column truncates its gap, the others the double gap.
    EXPECT_EQ(medialistgrid::cellFrame(1, 2, QRectF(10.5, 4.5, 100, 80)).x(), 10.5 + 21 + 100);
    // The gap of 10.5 is cut to 10 in the first column, while cell 1 keeps its fraction and starts
    // at 131.5.
    EXPECT_EQ(medialistgrid::cellFrame(0, 2, QRectF(10.5, 4.5, 100, 80)).x(), 10);
}

TEST(MediaListGrid, ColumnsAreAtLeastOneAndNeverDivideByZero)
{
    struct Case {
        double width;
        QRectF node;
        int columns;
    };
    // With a pitch of 120, 360 just holds three columns and 359.9 only two; 119 holds none and is
    // raised to one. The empty rectangle has a pitch of 0 and the gap of -60 one of -20, and both
    // give one column. The last quotient is too large for an int and is capped.
    const Case cases[] = {{400, kCell, 3},          {119, kCell, 1},          {50, kCell, 1},
                          {0, kCell, 1},            {400, QRectF(), 1},        {400, QRectF(-60, 0, 100, 80), 1},
                          {360, kCell, 3},          {359.9, kCell, 2},         {1e300, QRectF(0, 0, 1e-300, 1), INT_MAX}};
    for (const Case &c : cases)
        EXPECT_EQ(medialistgrid::columns(c.width, c.node), c.columns) << c.width << " " << c.node.x();
}

TEST(MediaListGrid, AppendingGrowsTheHeightWhenTheNewRowDoesNotFit)
{
    const medialistgrid::RestingSize resting{400, 200};
    // Three columns: the seventh cell (n = 6) would start row 2 at y 190 > 200 - 90.
    EXPECT_EQ(medialistgrid::sizeAfterAppend({400, 200}, 6, kCell, false, resting), QSizeF(400, 200 + 90));
    // The fourth cell starts row 1 at y 100, which is not past 200 - 90 = 110, so the height
    // stays.
    EXPECT_EQ(medialistgrid::sizeAfterAppend({400, 200}, 3, kCell, false, resting), QSizeF(400, 200));
    // A missing descriptor: the zero rectangle gives one column and no growth.
    EXPECT_EQ(medialistgrid::sizeAfterAppend({400, 200}, 5, QRectF(), false, resting), QSizeF(400, 200));
}

TEST(MediaListGrid, ExpandWidthGrowsToTheRight)
{
    // One append to a 300 x 100 list holding only "Add Files".
    const medialistgrid::RestingSize resting{300, 100};
    // The width grows by one gap and one cell, 110, while the height comes out 15 lower than the
    // 100 it had.
    const QSizeF size = medialistgrid::sizeAfterAppend({300, 100}, 1, kCell, true, resting);
    EXPECT_EQ(size, QSizeF(410, 85));
    // The layout that follows keeps the width for the two cells.
    EXPECT_EQ(medialistgrid::expandedWidth(410, 2, kCell), 410);
    // Laid out exactly as wide as the cells need, a list gets one pitch more.
    EXPECT_EQ(medialistgrid::expandedWidth(330, 2, kCell), 330 + 110);
    // 200 is less than two pitches of 110, so the width is raised to 220.
    EXPECT_EQ(medialistgrid::expandedWidth(200, 2, kCell), 220);
    EXPECT_EQ(medialistgrid::expandedWidth(200, 2, QRectF()), 200) << "no division by a pitch of 0";
}

TEST(MediaListGrid, DeletingShrinksBackTowardsTheFirstSize)
{
    // Three cells left in a three-column list: one spare row, at least the first height.
    EXPECT_EQ(medialistgrid::sizeAfterDelete(400, {400, 400}, 3, kCell, false, {400, 150}), QSizeF(400, 190));
    // Two rows need 10 + 2 * 90 = 190. That is below the first height of 300, so the first height
    // holds.
    EXPECT_EQ(medialistgrid::sizeAfterDelete(400, {400, 400}, 3, kCell, false, {400, 300}), QSizeF(400, 300));
    EXPECT_EQ(medialistgrid::sizeAfterDelete(400, {400, 400}, 3, QRectF(), false, {400, 300}), QSizeF(400, 300));
    // Expand-width: back to the first height; the width follows the rows
    // only while the list is more than a pitch wider than it was.
    EXPECT_EQ(medialistgrid::sizeAfterDelete(640, {640, 85}, 2, kCell, true, {300, 100}), QSizeF(10 + 1 * 110, 100));
    // 410 is exactly one pitch of 110 over the first width, not more, so the width returns to 300.
    // The 640 of the case before is 340 over.
    EXPECT_EQ(medialistgrid::sizeAfterDelete(410, {410, 85}, 1, kCell, true, {300, 100}), QSizeF(300, 100));
}

// ---- storyboard grid ---------------------------------------------------------------------

TEST(StoryboardGrid, SixClipsInAThreeByTwoFrameGetAThirdRow)
{
    // With pitches of 110 and 90, the frame holds 3 columns and 2 rows. Six clips fill those, and
    // the grid keeps one cell more than there are clips, hence the third row.
    const storyboardgrid::Grid g = storyboardgrid::rebuild({350, 190}, kCell, 6, false);
    EXPECT_EQ(g.columns, 3);
    EXPECT_EQ(g.rows, 3);
    // The width is the frame's less 15; the height is three rows, 10 + 3 * 90.
    EXPECT_EQ(g.size, QSizeF(335, 280));
}

// The scroll-bar allowances take 15 points off the height that the rows just
// fitted to: the grid is raised to one cell more than there are clips.
TEST(StoryboardGrid, RowsLostToTheScrollBarAllowancesComeBack)
{
    // Six clips need 7 cells and seven need 8; in three columns both come to three rows.
    for (int clips : {6, 7}) {
        SCOPED_TRACE(clips);
        const storyboardgrid::Grid g = storyboardgrid::rebuild({340, 190}, kCell, clips, false);
        EXPECT_EQ(g.columns, 3);
        EXPECT_EQ(g.rows, 3);
        // The width is three pitches of 110, not the 325 that taking 15 off 340 would give.
        EXPECT_EQ(g.size, QSizeF(330, 280));
        EXPECT_GE(g.columns * g.rows, clips + 1);
    }
    // A frame one row high: the single row would hold the clips only.
    for (int clips = 0; clips < 12; ++clips) {
        const storyboardgrid::Grid g = storyboardgrid::rebuild({400, 100}, kCell, clips, false);
        // Checked as a relation, so it holds for whatever number of columns the grid picks: 11
        // clips need at least 12 cells.
        EXPECT_GE(g.columns * g.rows, clips + 1) << clips;
        // The rows and the gaps around them must fit, give or take the 15 points of allowance:
        // four rows need at least 320 + 50 - 15 = 355.
        EXPECT_GE(g.size.height(), g.rows * 80 + (g.rows + 1) * 10 - 15) << clips;
    }
}

TEST(StoryboardGrid, NoClipsFillTheVisibleGrid)
{
    const storyboardgrid::Grid g = storyboardgrid::rebuild({350, 190}, kCell, 0, false);
    EXPECT_EQ(g.columns * g.rows, 6);
    // Without clips nothing is taken off for scroll bars, and the size stays that of the frame.
    EXPECT_EQ(g.size, QSizeF(350, 190));
}

TEST(StoryboardGrid, ExactHeightTakesTheRowsHeight)
{
    // Four clips need 5 cells, so two rows of three. With the last argument true, the height is
    // those rows' 190 and not the frame's 400.
    const storyboardgrid::Grid g = storyboardgrid::rebuild({350, 400}, kCell, 4, true);
    EXPECT_EQ(g.size.height(), 2 * 80 + 3 * 10);
    EXPECT_EQ(g.rows, 2);
}

TEST(StoryboardGrid, APitchOfZeroGivesOneCell)
{
    // The second rectangle is not empty, but its gaps of -100 and -80 cancel its width and height,
    // so its pitch is 0 both ways.
    for (const QRectF cell : {QRectF(), QRectF(-100, -80, 100, 80)}) {
        const storyboardgrid::Grid g = storyboardgrid::rebuild({350, 190}, cell, 0, false);
        EXPECT_EQ(g.columns, 1);
        EXPECT_EQ(g.rows, 1);
        // 7 is a marker: a call that finds no index must leave the caller's row untouched.
        int row = 7;
        EXPECT_EQ(storyboardgrid::dropIndex({20, 20}, {350, 190}, cell, &row), -1);
        EXPECT_EQ(row, 7) << "no row without an index";
    }
    // One cell more than the clips is kept even when the pitch says nothing about how many fit.
    const storyboardgrid::Grid three = storyboardgrid::rebuild({350, 190}, QRectF(), 3, false);
    EXPECT_GE(three.columns * three.rows, 4);
}

// Unlike the media list, a step across holds a single gap: cell 1 starts at 10 + 110 = 120. Cell 5
// is in column 2 of row 1, at 10 + 2 * 110 = 230 and 10 + 90 = 100.
TEST(StoryboardGrid, CellsStartOneGapInAndStepAGapAndACell)
{
    EXPECT_EQ(storyboardgrid::cellFrame(0, 3, kCell), QRectF(10, 10, 100, 80));
    EXPECT_EQ(storyboardgrid::cellFrame(1, 3, kCell), QRectF(120, 10, 100, 80));
    EXPECT_EQ(storyboardgrid::cellFrame(5, 3, kCell), QRectF(230, 100, 100, 80));
    EXPECT_EQ(storyboardgrid::cellFrame(2, 0, kCell), QRectF(10, 190, 100, 80)) << "no columns count as one";
}

TEST(StoryboardGrid, TheDropIndexIsTheNearestCellBoundary)
{
    // The index changes around half a pitch of 110, so x 54 still gives 0 and x 56 gives 1. The
    // row changes at whole pitches of 90: y 179 is in row 1 and y 180 in row 2, whose first index
    // is 6.
    struct Case {
        QPointF at;
        int index, row;
    };
    // Cell 1 spans x 120 to 220; the second row starts at y 100.
    const Case cases[] = {
        {{120 + 100.0 / 3, 50}, 1, 0}, {{120 + 200.0 / 3, 50}, 2, 0}, {{20, 50}, 0, 0},   {{54, 50}, 0, 0},
        {{56, 50}, 1, 0},              {{330, 50}, 3, 0},             {{20, 120}, 3, 1},  {{187, 120}, 5, 1},
        {{20, 179}, 3, 1},             {{20, 180}, 6, 2},
    };
    for (const Case &c : cases) {
        int row = -1;
        EXPECT_EQ(storyboardgrid::dropIndex(c.at, {335, 280}, kCell, &row), c.index) << c.at.x() << "," << c.at.y();
        // Index 3 belongs to both the right end of row 0 and the start of row 1; only the row
        // tells them apart.
        EXPECT_EQ(row, c.row) << c.at.x() << "," << c.at.y();
    }
    // The right and bottom edges count as outside: x 335 is refused in a width of 335. The row
    // pointer may be null.
    for (const QPointF outside : {QPointF(-1, 5), QPointF(335, 5), QPointF(5, 280)})
        EXPECT_EQ(storyboardgrid::dropIndex(outside, {335, 280}, kCell, nullptr), -1);
    // A column needs more than 100 points, since gap and cell take 110.
    EXPECT_EQ(storyboardgrid::dropIndex({5, 5}, {100, 280}, kCell, nullptr), -1) << "no column fits";
}

TEST(StoryboardGrid, TheMarkerStandsInTheGapBeforeTheDropIndex)
{
    // One state is changed step by step below, so each case keeps the fields that the one before
    // it set.
    storyboardgrid::MarkerState s;
    s.columns = 3;
    s.rows = 3;
    s.cellCount = 9;
    s.lastCellX = 230;
    s.dropIndex = 1;
    s.currentRow = 0;
    // Cell 0 ends at 10 + 100 = 110 and cell 1 starts at 120, so the marker fills the left half of
    // the gap between them.
    EXPECT_EQ(storyboardgrid::markerRect(s, kCell), QRectF(110, 10, 5, 80));
    s.dropIndex = 4;
    s.currentRow = 1;
    // Index 4 is column 1 of row 1: the same x as before, one row pitch lower at y 100.
    EXPECT_EQ(storyboardgrid::markerRect(s, kCell), QRectF(110, 100, 5, 80));
    // The boundary at the right edge of row 0 is index 3, in row 1's count.
    s.dropIndex = 3;
    s.currentRow = 0;
    // currentRow keeps the marker at the end of row 0, behind the cell that starts at 230 and is
    // 100 wide.
    EXPECT_EQ(storyboardgrid::markerRect(s, kCell), QRectF(330, 10, 5, 80));
    // Past the last cell: after it.
    s.dropIndex = 9;
    s.currentRow = 2;
    // Index 9 equals cellCount, so there is no cell to stand before; the x comes from lastCellX
    // plus a cell's width, 230 + 100.
    EXPECT_EQ(storyboardgrid::markerRect(s, kCell).x(), 330);
    // One row: 6 wide; one column: 6 high.
    s = {};
    s.columns = 1;
    s.rows = 1;
    s.dropIndex = 0;
    // With one row and one column both special sizes meet, which leaves a 6 by 6 square at the
    // first cell's corner.
    EXPECT_EQ(storyboardgrid::markerRect(s, kCell), QRectF(10, 10, 6, 6));
}

}  // namespace
