// The grid list's layout, selection, deletion, moves and clicks: fill,
// append and re-placement numbers, the order of reports, and the cell
// rectangle of 0 or less that never divides.
#include "GridFixture.h"

#include <QAbstractButton>
#include <QPointer>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// Drives a grid list through fills, appends, deletions, moves and clicks, and compares cell
// geometry, selection and report strings with worked numbers. A test builds a Grid from descriptor
// entries, fills it through initItemView, then calls the list or sends mouse events to a cell.
// What the list reports gathers in owner.reports for the length of a test, so a test clears it
// after set-up steps that report too. The helpers here read the cells in list order, which lets
// one vector stand for a whole grid.
std::vector<int> ys(const Grid &g)
{
    std::vector<int> out;
    for (ImageItemView *c : g.list->imageArray())
        out.push_back(c->geometry().y());
    return out;
}

// Uses EXPECT rather than ASSERT and adds the cell's record, so one run names every cell of a
// wrong width instead of stopping at the first.
void expectWidths(const Grid &g, int width)
{
    for (ImageItemView *c : g.list->imageArray())
        EXPECT_EQ(c->width(), width) << c->nodeInfo().toString().toStdString();
}

}  // namespace

// 20 records, visible 300 x 200, cell (10, 10, 90, 80): 3 columns, 7 rows
// needed, so a vertical bar (285 wide) and a horizontal bar (cells 75 wide).
TEST(ViewListLayout, FillTwentyRecords)
{
    Grid g(cellRect10());
    g.list->initItemView(records(20));
    // The height equals 7 rows * 90 + 10 less the 15 points of a bar; the width stays the visible
    // 300.
    EXPECT_EQ(g.list->size(), QSize(300, 625));
    EXPECT_EQ(g.list->columnCount(), 3);
    // 20 / 3 gives 6 whole rows; the last two records still lie in a seventh, the one at y 550
    // checked below.
    EXPECT_EQ(g.list->rowCount(), 6);
    expectWidths(g, 75);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // The narrowed column pitch is 75 + 10 = 85, while the row pitch stays 10 + 80 = 90.
        // Record 18 is in row 6, column 0: y = 10 + 6 * 90 = 550.
        EXPECT_EQ(g.cell(i)->geometry().topLeft(), QPoint(std::vector{10, 95, 180}[i % 3], 10 + (i / 3) * 90));
        EXPECT_EQ(g.cell(i)->height(), 80);
    }
    EXPECT_EQ(g.cell(18)->y(), 550);
    EXPECT_EQ(g.list->getSeleteView(), nullptr);
    EXPECT_TRUE(g.owner.reports.empty());
}

// At a visible height of 100 the list grows sideways instead of down: 5 cells * 100 + 10 = 510
// wide, and 100 less a 15 point bar = 85 high.
TEST(ViewListLayout, FillOneVisibleRow)
{
    Grid g(cellRect10(), QRect(0, 0, 300, 100));
    g.list->initItemView(records(5));
    EXPECT_EQ(g.list->size(), QSize(510, 85));
    expectWidths(g, 75);
    EXPECT_EQ(g.list->rowCount(), 1);
}

// Without cells the list keeps the visible size, unless isViewDataHeigth is set: then the height
// follows the content, which for zero rows is the 10 point gap alone.
TEST(ViewListLayout, FillWithoutRecords)
{
    struct Case {
        QRect visible;
        bool dataHeight;
        QSize expected;
    } cases[] = {
        {{0, 0, 300, 200}, false, {300, 200}},
        {{0, 0, 300, 200}, true, {300, 10}},
        {{0, 0, 300, 60}, false, {300, 60}},
        {{0, 0, 300, 60}, true, {300, 10}},
    };
    for (const Case &c : cases) {
        // Gives the four cases distinct trace numbers: 2000, 2001, 600 and 601.
        SCOPED_TRACE(c.visible.height() * 10 + c.dataHeight);
        Entries entries = cellRect10();
        if (c.dataHeight)
            entries.append(qMakePair(QStringLiteral("isViewDataHeigth"), QStringLiteral("1")));
        Grid g(entries, c.visible);
        g.list->initItemView(QVariantList());
        EXPECT_EQ(g.list->size(), c.expected);
        EXPECT_EQ(g.list->count(), 0);
        EXPECT_EQ(g.list->getSeleteView(), nullptr);
    }
}

// Appending adds a quarter cell to the content height before comparing it
// with the visible height: three and three make 210 > 200.
TEST(ViewListLayout, AppendAddsAQuarterCell)
{
    Grid g(cellRect10());
    g.list->initItemView(records(3));
    EXPECT_EQ(g.list->size(), QSize(300, 200));
    EXPECT_EQ(g.xs(), (std::vector<int>{10, 110, 210}));
    g.list->addItemView(records(3, 4), 99);
    // Two rows take 180, the gap 10 and the quarter cell 80 / 4 = 20, together 210. The bar this
    // calls for takes 15 points from the list's width and from the cells.
    EXPECT_EQ(g.list->size(), QSize(285, 210));
    expectWidths(g, 75);
    // The first row keeps the x values of its 100 point pitch while the new row is laid at 85: an
    // append narrows the old cells but does not place them again.
    EXPECT_EQ(g.xs(), (std::vector<int>{10, 110, 210, 10, 95, 180}));
    EXPECT_EQ(ys(g), (std::vector<int>{10, 10, 10, 100, 100, 100}));
    EXPECT_EQ(g.order(), "r1 r2 r3 r4 r5 r6");

    // The same six records in one fill come to 2 * 90 + 10 = 190, without the quarter cell, so no
    // bar is needed. The size depends on how the cells arrived, not just on their number.
    Grid once(cellRect10());
    once.list->initItemView(records(6));
    EXPECT_EQ(once.list->size(), QSize(300, 200));
    expectWidths(once, 90);
}

// Two cells need 210 of 300 points, so the list keeps its visible size; three more bring it to the
// 510 by 85 that one fill of five gives. The old cells stay at 10 and 110, the new ones take their
// index times the narrowed pitch.
TEST(ViewListLayout, AppendToOneVisibleRow)
{
    Grid g(cellRect10(), QRect(0, 0, 300, 100));
    g.list->initItemView(records(2));
    EXPECT_EQ(g.list->size(), QSize(300, 100));
    g.list->addItemView(records(3, 3), 0);
    EXPECT_EQ(g.list->size(), QSize(510, 85));
    expectWidths(g, 75);
    EXPECT_EQ(g.xs(), (std::vector<int>{10, 110, 10 + 2 * 85, 10 + 3 * 85, 10 + 4 * 85}));
}

// Deletion: the report first, then the new selection with its reports.
TEST(ViewListLayout, DeletionSelectsTheSuccessorOrTheNewLast)
{
    // Deleting index 1 of 3 selects r3, which takes over that index; deleting index 2 leaves no
    // successor, so the new last, r2, is selected. With a single cell nothing is left to select
    // and the delete report stands alone.
    struct Case {
        int count;
        int deleted;
        const char *selected;  // record, or "none"
        std::vector<std::string> reports;
    } cases[] = {
        {1, 0, "none", {"delete r1"}},
        {3, 2, "r2", {"delete r3", "unselect", "click r2"}},
        {3, 1, "r3", {"delete r2", "unselect", "click r3"}},
        {3, 0, "r2", {"delete r1", "unselect", "click r2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.deleted));
        Grid g(cellRect10());
        g.list->initItemView(records(c.count));
        g.list->setSeleteViewByIndex(c.deleted);
        // Selecting the cell to delete reports as well; clearing here leaves just what the
        // deletion sends.
        g.owner.reports.clear();
        g.list->deleteSeleteView();
        EXPECT_EQ(g.owner.reports, c.reports);
        ImageItemView *now = g.list->getSeleteView();
        EXPECT_EQ(now ? now->nodeInfo().toString().toStdString() : std::string("none"), c.selected);
        EXPECT_EQ(g.list->count(), c.count - 1);
    }
}

// The list is sized again from its visible area, and the cells after the
// deleted one move up.
TEST(ViewListLayout, DeletionPlacesTheRestAgain)
{
    Grid g(cellRect10());
    g.list->initItemView(records(7));
    // Seven cells need a third row: 3 * 90 + 10 less 15 is 265. With one cell fewer, two rows take
    // 190 of 200 points, so the bar goes and the widths return to 90.
    EXPECT_EQ(g.list->size(), QSize(300, 265));
    g.list->setSeleteViewByIndex(1);
    g.list->deleteSeleteView();
    EXPECT_EQ(g.order(), "r1 r3 r4 r5 r6 r7");
    EXPECT_EQ(g.list->size(), QSize(300, 200)) << "two rows fit the visible area again";
    expectWidths(g, 90);
    EXPECT_EQ(g.xs(), (std::vector<int>{10, 110, 210, 10, 110, 210}));
    EXPECT_EQ(ys(g), (std::vector<int>{10, 10, 10, 100, 100, 100}));
}

// A deleted cell leaves the list at once and is released shortly after.
TEST(ViewListLayout, ADeletedCellIsReleasedLater)
{
    Grid g(cellRect10());
    g.list->initItemView(records(2));
    // QPointer turns null when the cell is destroyed, which tells a cell merely taken out of the
    // list from one already released.
    QPointer<ImageItemView> first = g.cell(0);
    g.list->setSeleteView(first);
    g.list->deleteSeleteView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_FALSE(g.list->imageArray().contains(first.data()));
    EXPECT_TRUE(eventually([&] { return first.isNull(); }));
}

// A cell deleting itself through its own delete button lives on while its
// click is handled (the sanitizers see any use after release).
TEST(ViewListLayout, ACellDeletesItselfThroughItsButton)
{
    Grid g({{"fameImageRect", "{{10, 10}, {90, 80}}"}, {"deleteButtonFrame", "{{70, 2}, {16, 16}}"}});
    g.list->initItemView(records(3));
    QPointer<ImageItemView> second = g.cell(1);
    auto *button = second->findChild<QAbstractButton *>("deleteButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Delete file");
    // (8, 8) is the middle of the 16 by 16 button. The press first selects r2, then the delete
    // report goes out and the successor r3 is selected.
    click(button, QPointF(8, 8));
    EXPECT_EQ(g.order(), "r1 r3");
    EXPECT_EQ(g.owner.reports, (std::vector<std::string>{"unselect", "click r2", "delete r2", "unselect", "click r3"}));
    // The button being clicked is a child of this cell, so releasing the cell at once would
    // destroy the button in the middle of its own call.
    ASSERT_TRUE(second);
    EXPECT_TRUE(eventually([&] { return second.isNull(); }));
}

// Both "1" and "2" block the deletion. The refusal sends no report, so a caller can tell it from
// the unchanged count.
TEST(ViewListLayout, NotDeleteKeepsTheSelection)
{
    for (const char *notDelete : {"1", "2"}) {
        Grid g({{"fameImageRect", "{{10, 10}, {90, 80}}"}, {"notDelete", notDelete}});
        g.list->initItemView(records(2));
        g.list->setSeleteViewByIndex(0);
        g.owner.reports.clear();
        g.list->deleteSeleteView();
        EXPECT_EQ(g.list->count(), 2) << notDelete;
        EXPECT_TRUE(g.owner.reports.empty());
    }
}

// A move shifts the selected cell by one place and lays the cells out again. The selection travels
// with the cell, and the exchange report names the two indexes, the lower first in both
// directions.
TEST(ViewListLayout, MovesUpAndDown)
{
    Grid g(cellRect10());
    g.list->initItemView(records(3));
    g.list->setSeleteViewByIndex(0);
    g.owner.reports.clear();
    g.list->preItem();
    g.list->setSeleteViewByIndex(2);
    g.owner.reports.clear();
    g.list->nextItem();
    EXPECT_TRUE(g.owner.reports.empty()) << "the first up, the last down: nothing";

    g.list->preItem();
    EXPECT_EQ(g.order(), "r1 r3 r2");
    // preItem selects r3 anew before it reports the exchange, hence the unselect and click in
    // front.
    EXPECT_EQ(g.owner.reports, (std::vector<std::string>{"unselect", "click r3", "exchange 1 2"}));
    EXPECT_EQ(g.xs(), (std::vector<int>{10, 110, 210}));
    g.owner.reports.clear();
    g.list->setSeleteViewByIndex(0);
    g.list->nextItem();
    EXPECT_EQ(g.order(), "r3 r1 r2");
    EXPECT_EQ(g.list->getSeleteViewIndex(), 1);
    // Selecting index 0 reported too, so just the last report is compared.
    EXPECT_EQ(g.owner.reports.back(), "exchange 0 1");
}

// The two calls treat an unusable index differently: setSeleteViewByIndex ignores -1 and takes the
// first cell for 7, while reloadSelectView drops the selection for 5.
TEST(ViewListLayout, SelectionByIndex)
{
    Grid g(cellRect10());
    g.list->setSeleteViewByIndex(0);
    EXPECT_TRUE(g.owner.reports.empty()) << "an empty list";
    g.list->initItemView(records(3));
    g.list->setSeleteViewByIndex(-1);
    EXPECT_TRUE(g.owner.reports.empty());
    g.list->setSeleteViewByIndex(7);
    EXPECT_EQ(g.list->getSeleteViewIndex(), 0) << "past the end: the first";
    g.owner.reports.clear();
    g.list->reloadSelectView(2);
    EXPECT_EQ(g.list->getSeleteViewIndex(), 2);
    EXPECT_TRUE(g.owner.reports.empty()) << "no report";
    g.list->reloadSelectView(5);
    EXPECT_EQ(g.list->getSeleteView(), nullptr);
    g.list->setSeleteViewByIndex(1);
    g.list->setSeleteView(nullptr);
    EXPECT_EQ(g.list->getSeleteView(), nullptr);
    // A cell of another list counts as none.
    Grid other(cellRect10());
    other.list->initItemView(records(1));
    g.list->setSeleteViewByIndex(1);
    g.list->setSeleteView(other.cell(0));
    EXPECT_EQ(g.list->getSeleteView(), nullptr);
    EXPECT_FALSE(other.cell(0)->selected());
}

// Clicks: each press on a cell reports, the selected one too; a double click
// reports twice and then once as a double click; a right click reports to
// the delegate with the list, then with the cell, after selecting it.
TEST(ViewListLayout, ClicksAndTheirReports)
{
    Grid g(cellRect10());
    g.list->initItemView(records(3));
    click(g.cell(1), {20, 20});
    click(g.cell(1), {20, 20});
    // The second click lands on the cell already selected and still sends unselect and click.
    EXPECT_EQ(g.owner.reports, (std::vector<std::string>{"unselect", "click r2", "unselect", "click r2"}));

    g.owner.reports.clear();
    doubleClick(g.cell(2), {20, 20});
    EXPECT_EQ(g.owner.reports,
              (std::vector<std::string>{"unselect", "click r3", "unselect", "click r3", "double r3"}));

    g.owner.reports.clear();
    click(g.cell(0), {20, 20}, Qt::RightButton);
    // The list's own report goes out before the selection changes; the cell's report comes last,
    // when r1 is already selected.
    EXPECT_EQ(g.owner.reports, (std::vector<std::string>{"right list", "unselect", "click r1", "right cell r1"}));
    g.owner.reports.clear();
    click(g.cell(0), {20, 20}, Qt::RightButton);
    // Unlike a left click, a right click on the selected cell leaves out unselect and click.
    EXPECT_EQ(g.owner.reports, (std::vector<std::string>{"right list", "right cell r1"}));
    EXPECT_TRUE(g.cell(0)->selected());
    EXPECT_FALSE(g.cell(2)->selected());

    g.owner.reports.clear();
    // (5, 195) is left of the first column at x 10 and below the cells, which end at y 90, so no
    // cell takes the click.
    click(g.list, {5, 195}, Qt::RightButton);
    EXPECT_EQ(g.owner.reports, (std::vector<std::string>{"right list"}));
}

// A delegate that makes the cells: the list uses them.
TEST(ViewListLayout, TheDelegateMayMakeTheCells)
{
    Grid g({{"fameImageRect", "{{10, 10}, {90, 80}}"}, {"deleteButtonFrame", "{{70, 2}, {16, 16}}"}});
    int made = 0;
    // The factory sets nothing but a title; the view id, record and delete button found below come
    // from the list.
    g.owner.factory = [&] {
        ++made;
        auto *cell = new ImageItemView;
        cell->setTitle(QStringLiteral("made %1").arg(made));
        return cell;
    };
    g.list->setViewID("EffectViewList");
    g.list->initItemView(records(2));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(g.cell(1)->title(), "made 2");
    EXPECT_EQ(g.cell(1)->viewID(), "EffectViewList");
    EXPECT_EQ(g.cell(1)->nodeInfo().toString(), "r2");
    EXPECT_NE(g.cell(1)->findChild<QAbstractButton *>("deleteButton"), nullptr) << "configured by the list";
}

// A descriptor without a cell rectangle (pitch 0): nothing divides; one
// column, one row, cells of no size at the gaps (0, 0), hit test -1.
TEST(ViewListLayout, NoCellRectangleNeverDivides)
{
    Grid g({});
    g.list->initItemView(records(4));
    EXPECT_EQ(g.list->size(), QSize(300, 200));
    EXPECT_EQ(g.list->columnCount(), 1);
    EXPECT_EQ(g.list->rowCount(), 1);
    for (ImageItemView *c : g.list->imageArray())
        EXPECT_EQ(c->geometry(), QRect(0, 0, 0, 0));
    g.list->addItemView(records(2, 5), 0);
    EXPECT_EQ(g.list->size(), QSize(300, 200));
    EXPECT_EQ(g.list->count(), 6);
    // Index 5 is the last of six, so its deletion selects the new last, index 4: the usual rule
    // holds without a pitch.
    g.list->setSeleteViewByIndex(5);
    g.list->deleteSeleteView();
    EXPECT_EQ(g.list->count(), 5);
    EXPECT_EQ(g.list->size(), QSize(300, 200));
    EXPECT_EQ(g.list->getSeleteViewIndex(), 4);
    // With no pitch to turn a point into a place, the four queries answer -1, which a caller must
    // read as no cell.
    EXPECT_EQ(g.list->getIndex({50, 50}), -1);
    EXPECT_EQ(g.list->getColumn({50, 50}), -1);
    EXPECT_EQ(g.list->getRow({50, 50}), -1);
    EXPECT_EQ(g.list->getDragIndex({50, 50}), -1);
    g.list->setDragLineIndex(2);
    EXPECT_EQ(g.list->getFirstRect(), QRectF(0, 0, 5, 5));
    g.list->refresView();
    for (ImageItemView *c : g.list->imageArray())
        EXPECT_EQ(c->geometry(), QRect(0, 0, 0, 0));
    g.list->deleteAllView();
    EXPECT_EQ(g.list->count(), 0);
}

// Clearing drops the selection silently, with neither an unselect nor a delete report, though cell
// 3 was selected. The cells are released a little later, as after a deletion.
TEST(ViewListLayout, ClearingGoesBackToTheCreatedSize)
{
    Grid g(cellRect10());
    g.list->initItemView(records(20));
    g.list->setSeleteViewByIndex(3);
    g.owner.reports.clear();
    QPointer<ImageItemView> cell = g.cell(0);
    g.list->deleteAllView();
    EXPECT_EQ(g.list->size(), QSize(300, 200));
    EXPECT_EQ(g.list->getSeleteView(), nullptr);
    EXPECT_TRUE(g.owner.reports.empty());
    EXPECT_TRUE(eventually([&] { return cell.isNull(); }));
}

// Cells slide to their places unless the list moves them at once.
TEST(ViewListLayout, CellsSlideWhenAnimated)
{
    Grid g(cellRect10());
    g.list->setAnimatesFrames(true);
    g.list->initItemView(records(3));
    // The last place is 10 + 2 * 100 = 210. The geometry is awaited because a sliding cell gets
    // there some time after the fill.
    EXPECT_TRUE(eventually([&] { return g.cell(2)->geometry() == QRect(210, 10, 90, 80); }));
}
