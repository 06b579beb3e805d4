// The grid list's drag and drop through a fake drag session: when a drag
// out starts, its data and picture, what happens where it ends (kept,
// deleted in a poof, poof only), the hit test, the insertion marker, the
// reorder by a drop, and which drops are taken.
#include "GridFixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPointer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

Entries draggable(const char *notDelete = "0", const char *dragSize = nullptr)
{
    Entries entries = {{"fameImageRect", "{{10, 10}, {90, 80}}"}, {"isCanDrag", "1"}, {"notDelete", notDelete}};
    if (dragSize)
        entries.append(qMakePair(QStringLiteral("dragSize"), QString::fromLatin1(dragSize)));
    return entries;
}

// Presses on a cell and moves by (dx, dy) with the button held.
void dragBy(ImageItemView *cell, QPointF from, double dx, double dy)
{
    mouseExactly(cell, QEvent::MouseButtonPress, from);
    mouseExactly(cell, QEvent::MouseMove, from + QPointF(dx, dy));
}

// A drag event of `data` at `at` in the list.
template <class Event>
bool send(VRXViewList *list, QEvent::Type type, QMimeData *data, QPointF at)
{
    Event event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier, type);
    QApplication::sendEvent(list, &event);
    return event.isAccepted();
}

bool enterDrag(VRXViewList *list, QMimeData *data, QPointF at = {20, 20})
{
    QDragEnterEvent event(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &event);
    return event.isAccepted();
}

bool moveDrag(VRXViewList *list, QMimeData *data, QPointF at)
{
    QDragMoveEvent event(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &event);
    return event.isAccepted();
}

bool drop(VRXViewList *list, QMimeData *data, QPointF at)
{
    return send<QDropEvent>(list, QEvent::Drop, data, at);
}

QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data->setUrls(urls);
    return data;
}

}  // namespace

// A drag starts once the pointer moved 5 points along either axis (4.9 on
// both is not enough), with the data filled by the delegate before it starts.
TEST(ViewListDrag, StartsFromFivePoints)
{
    struct Case {
        double dx, dy;
        int starts;
    } cases[] = {{4.9, 4.9, 0}, {5, 0, 1}, {0, -5, 1}, {-4.9, 4.9, 0}, {5, 5, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Grid g(draggable());
        g.list->initItemView(records(3));
        g.session->endPoint = g.list->mapToGlobal(QPoint(150, 100));  // inside: kept
        g.owner.reports.clear();
        dragBy(g.cell(1), {40, 40}, c.dx, c.dy);
        EXPECT_EQ(g.session->starts, c.starts);
        if (c.starts) {
            EXPECT_EQ(g.session->formats, QStringList{g.owner.pasteType}) << "filled before the drag";
            EXPECT_EQ(g.owner.reports, (std::vector<std::string>{"unselect", "click r2", "pasteboard r2"}));
        }
        EXPECT_EQ(g.list->count(), 3);
    }
}

TEST(ViewListDrag, NoDragWithoutIsCanDragOrSelection)
{
    Grid off({{"fameImageRect", "{{10, 10}, {90, 80}}"}, {"isCanDrag", "0"}});
    off.list->initItemView(records(2));
    dragBy(off.cell(0), {40, 40}, 20, 0);
    EXPECT_EQ(off.session->starts, 0);
    EXPECT_FALSE(off.list->isDraging());

    // A press on the list outside every cell selects nothing to drag.
    Grid g(draggable());
    g.list->initItemView(records(2));
    mouse(g.list, QEvent::MouseButtonPress, {250, 150});
    mouse(g.list, QEvent::MouseMove, {240, 150});
    EXPECT_EQ(g.session->starts, 0);
}

// The drag picture is the drag size, else (a size with a 0) the cell's; it
// hangs 2 points right of the pointer's left, vertically centred.
TEST(ViewListDrag, PictureOfTheDragSize)
{
    struct Case {
        const char *dragSize;
        QSize picture;
    } cases[] = {{nullptr, {90, 80}}, {"{0, 40}", {90, 80}}, {"{50, 40}", {50, 40}}, {"{60, -1}", {90, 80}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dragSize ? c.dragSize : "none");
        Grid g(draggable("0", c.dragSize));
        g.list->initItemView(records(1));
        QImage picture(30, 20, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        g.cell(0)->setImageNormal(picture);
        g.session->endPoint = g.list->mapToGlobal(QPoint(150, 100));
        dragBy(g.cell(0), {40, 40}, 10, 0);
        ASSERT_EQ(g.session->starts, 1);
        EXPECT_EQ(g.session->pictureSize, c.picture);
        EXPECT_EQ(g.session->hotSpot, QPoint(2, c.picture.height() / 2));
        EXPECT_NEAR(g.list->dragImage().pixelColor(5, 5).alpha(), 127, 1) << "half opacity";
    }
}

// Where a drag out ends: inside the window or over the 22 points above it,
// the cell stays; outside, notDelete 0 deletes it in a poof (reported),
// 1 keeps it without a poof, 2 shows the poof and keeps it.
TEST(ViewListDrag, WhereADragEnds)
{
    struct Case {
        const char *notDelete;
        QPoint end;  // from the window's top left
        int poofs;
        bool deleted;
    } cases[] = {
        {"0", {400, 300}, 0, false}, {"0", {400, -22}, 0, false}, {"0", {400, -23}, 1, true},
        {"0", {900, 300}, 1, true},  {"1", {900, 300}, 0, false}, {"2", {900, 300}, 1, false},
        {"0", {799, 599}, 0, false}, {"0", {800, 300}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.notDelete) + " at " + std::to_string(c.end.x()) + "," + std::to_string(c.end.y()));
        Grid g(draggable(c.notDelete));
        g.list->initItemView(records(3));
        QPointer<ImageItemView> dragged = g.cell(0);
        g.session->endPoint = g.window.mapToGlobal(c.end);
        dragBy(g.cell(0), {40, 40}, 0, 8);
        ASSERT_EQ(g.session->starts, 1);
        EXPECT_EQ(g.poof->shown, c.poofs);
        if (c.poofs) {
            EXPECT_EQ(g.poof->at, g.session->endPoint);
        }
        EXPECT_EQ(g.list->count(), c.deleted ? 2 : 3);
        const bool reported = std::find(g.owner.reports.begin(), g.owner.reports.end(), "delete r1") !=
                              g.owner.reports.end();
        EXPECT_EQ(reported, c.deleted);
        ASSERT_TRUE(dragged) << "alive while its drag is handled";
    }
}

// Hit test: with pitch 100, x 0 .. 74 is column 0 and 75 .. 174 column 1
// (the last quarter pitch counts as the next); with pitch 90, y 0 .. 89 is
// row 0 and 90 row 1.
TEST(ViewListDrag, HitTest)
{
    Grid g(cellRect10(), QRect(0, 0, 300, 200));
    g.list->initItemView(QVariantList());  // takes the cell rectangle
    ASSERT_EQ(g.list->size(), QSize(300, 200));
    struct Column {
        double x;
        int column;
    } columns[] = {{0, 0}, {24, 0}, {74, 0}, {74.9, 0}, {75, 1}, {174, 1}, {175, 2}, {290, 3}};
    for (const Column &c : columns)
        EXPECT_EQ(g.list->getColumn({c.x, 0}), c.column) << c.x;
    struct Row {
        double y;
        int row;
    } rows[] = {{0, 0}, {44, 0}, {45, 0}, {89, 0}, {89.9, 0}, {90, 1}, {179, 1}, {180, 2}};
    for (const Row &r : rows)
        EXPECT_EQ(g.list->getRow({0, r.y}), r.row) << r.y;
    EXPECT_EQ(g.list->getIndex({120, 100}), 4);  // 3 columns: row 1, column 1
    EXPECT_EQ(g.list->getDragIndex({300, 10}), -1) << "outside the list";
    EXPECT_EQ(g.list->getDragIndex({-1, 10}), -1);

    // A list narrower than one pitch.
    g.list->resize(99, 200);
    EXPECT_EQ(g.list->getIndex({10, 10}), -1);
    EXPECT_EQ(g.list->getColumn({10, 10}), -1);
}

// The marker's rectangle in a list of several rows.
TEST(ViewListDrag, InsertionMarker)
{
    Grid g(cellRect10());
    g.list->initItemView(records(5));
    (void)g.list->getIndex({20, 100});  // row 1
    g.list->setDragLineIndex(4);
    EXPECT_EQ(g.list->getFirstRect(), QRectF(100, 90, 5, 5));
    g.list->setDragLineIndex(5);  // past the end: after the last cell
    EXPECT_EQ(g.list->getFirstRect(), QRectF(200, 90, 5, 5));
    EXPECT_EQ(g.list->dragLineIndex(), 4);
    g.list->setDragLineIndex(9);  // in another row than the pointer: past the row's end
    EXPECT_EQ(g.list->getFirstRect(), QRectF(300, 90, 5, 5));
    (void)g.list->getIndex({20, 10});  // row 0, while the line is in row 1
    g.list->setDragLineIndex(4);
    EXPECT_EQ(g.list->getFirstRect(), QRectF(300, 0, 5, 5));
}

// A reorder drop: the first of three dropped after the last gives 2, 3, 1,
// all placed again, the moved cell still selected, and no report.
TEST(ViewListDrag, ReorderByADrop)
{
    Grid g(draggable(), QRect(0, 0, 320, 200));
    g.list->setDragType("application/x-test-cell");
    g.list->initItemView(records(3));
    g.list->setSeleteViewByIndex(0);
    g.owner.reports.clear();
    auto data = std::make_unique<QMimeData>();
    data->setData("application/x-test-cell", "r1");
    ASSERT_TRUE(enterDrag(g.list, data.get(), {290, 40}));
    EXPECT_TRUE(moveDrag(g.list, data.get(), {290, 40}));
    EXPECT_EQ(g.list->dragLineIndex(), 3);
    EXPECT_TRUE(drop(g.list, data.get(), {290, 40}));
    EXPECT_EQ(g.order(), "r2 r3 r1");
    EXPECT_EQ(g.xs(), (std::vector<int>{10, 110, 210}));
    EXPECT_EQ(g.list->getSeleteViewIndex(), 2);
    EXPECT_TRUE(g.owner.reports.empty());

    // Back to the front.
    g.list->setDragLineIndex(0);
    g.list->AdjustTwoView();
    EXPECT_EQ(g.order(), "r1 r2 r3");
    // Into the middle from the front: before the cell now at index 2.
    g.list->setSeleteViewByIndex(0);
    g.list->setDragLineIndex(2);
    g.list->AdjustTwoView();
    EXPECT_EQ(g.order(), "r2 r1 r3");
    g.list->setDragLineIndex(4);  // past the end: nothing
    g.list->AdjustTwoView();
    EXPECT_EQ(g.order(), "r2 r1 r3");
}

// Without isCanDrag every drop is refused.
TEST(ViewListDrag, IsCanDragZeroRefusesAllDrops)
{
    Grid g({{"fameImageRect", "{{10, 10}, {90, 80}}"}, {"isCanDrag", "0"}});
    g.list->setDragType("application/x-test-cell");
    g.list->setSurportPathEx({"mov"});
    g.list->initItemView(records(3));
    g.list->setSeleteViewByIndex(0);
    auto data = std::make_unique<QMimeData>();
    data->setData("application/x-test-cell", "r1");
    EXPECT_FALSE(enterDrag(g.list, data.get()));
    EXPECT_FALSE(moveDrag(g.list, data.get(), {290, 40}));
    EXPECT_FALSE(drop(g.list, data.get(), {290, 40}));
    std::unique_ptr<QMimeData> files(filesData({"/tmp/a.mov"}));
    EXPECT_FALSE(enterDrag(g.list, files.get()));
    EXPECT_FALSE(drop(g.list, files.get(), {20, 20}));
    EXPECT_EQ(g.order(), "r1 r2 r3");
    EXPECT_TRUE(g.owner.droppedPaths.isEmpty());
}

// Files are taken only when every extension is listed (ignoring case); the
// delegate gets their paths. A drag of neither format goes on to the parent.
TEST(ViewListDrag, DroppedFiles)
{
    Grid g(draggable());
    g.list->setDragType("application/x-test-cell");
    g.list->setSurportPathEx({"mov", "MP4"});
    struct Case {
        QStringList paths;
        bool accepted;
    } cases[] = {
        {{"/media/a.MOV", "/media/b.mp4"}, true},
        {{"/media/a.mov", "/media/notes.txt"}, false},
        {{"/media/noextension"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paths.join(' ').toStdString());
        g.owner.droppedPaths.clear();
        std::unique_ptr<QMimeData> data(filesData(c.paths));
        EXPECT_EQ(enterDrag(g.list, data.get()), c.accepted);
        EXPECT_FALSE(drop(g.list, data.get(), {20, 20})) << "the files are the delegate's";
        EXPECT_EQ(g.owner.droppedPaths, c.accepted ? c.paths : QStringList());
    }
    QMimeData text;
    text.setText("words");
    EXPECT_FALSE(enterDrag(g.list, &text));
    QMimeData web;
    web.setUrls({QUrl("https://example.com/a.mov")});
    EXPECT_FALSE(enterDrag(g.list, &web));
}

// A reorder drag out of the list and back onto it: the cell is kept and
// moves; the list knows the drag from its own session.
TEST(ViewListDrag, DragOutAndBackReorders)
{
    Grid g(draggable(), QRect(0, 0, 320, 200));
    g.list->setDragType(g.owner.pasteType);
    g.list->initItemView(records(3));
    g.session->endPoint = g.list->mapToGlobal(QPoint(290, 40));
    g.session->during = [&] {
        auto data = std::make_unique<QMimeData>();
        data->setData(g.owner.pasteType, "r1");
        EXPECT_TRUE(enterDrag(g.list, data.get(), {290, 40}));
        EXPECT_TRUE(moveDrag(g.list, data.get(), {290, 40}));
        EXPECT_TRUE(drop(g.list, data.get(), {290, 40}));
    };
    dragBy(g.cell(0), {40, 40}, 30, 0);
    EXPECT_EQ(g.session->starts, 1);
    EXPECT_EQ(g.order(), "r2 r3 r1");
    EXPECT_EQ(g.poof->shown, 0);
}
