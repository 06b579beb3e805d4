// Moving items inside their rows, dragging them out of the timeline through
// a fake drag session, and drops on the rows, with synthesized mouse events
// (hover first) and synthetic Qt drag events, at zoom step 48 (0.25 s per
// point); screenshots of a drop marker and of a move on the main row.
#include "TimelineFixture.h"

#include "VRXmoveView.h"
#include "VideoInfo.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace timelinetest;
using Reports = std::vector<std::string>;
using Names = std::vector<std::string>;

namespace {

// Three 10 s clips on the main row: points 0-40, 40-80, 80-120.
void threeClips(Timeline &t)
{
    t.add("AxisVideo", record("A", 0, 10));
    t.add("AxisVideo", record("B", 10, 10));
    t.add("AxisVideo", record("C", 20, 10));
}

// A point of an item's widget far above the timeline.
QPointF outsideTheTimeline(VRXtimeImageView *view)
{
    return QPointF(view->width() / 2.0, -400);
}

QRect screenRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

std::string saveShot(const QImage &shot, const char *name)
{
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(shot.save(QString::fromStdString(path)));
    std::printf("screenshot: %s\n", path.c_str());
    return path;
}

}  // namespace

// ---- moves ----------------------------------------------------------------------------

TEST(TimelineMove, ABodyDragOfUnderFivePointsMovesNothing)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisVideoB");
    VRXtimeImageView *logo = t.add("AxisVideoB", record("Logo", 10, 10));  // points 40 to 80
    dragItem(logo, 60, {64.9});
    EXPECT_FALSE(row->moveView()->isVisible());
    EXPECT_EQ(logo->frame(), QRectF(40, 2, 40, 42));
    EXPECT_TRUE(t.undo.entries().empty());
    EXPECT_EQ(row->gestureState(), VRXtimeAxisView::kIdle);

    dragItem(logo, 60, {65}, false);
    EXPECT_TRUE(row->moveView()->isVisible());
    EXPECT_EQ(row->gestureState(), VRXtimeAxisView::kMoving);
    EXPECT_EQ(row->moveView()->frame(), QRectF(45, 2, 40, 42));
    EXPECT_FALSE(row->moveView()->bgColor);
    EXPECT_FALSE(row->moveView()->showImage.isNull());
    EXPECT_EQ(logo->frame(), QRectF(40, 2, 40, 42));  // the item waits for the release
    mouse(logo, QEvent::MouseButtonRelease, itemAt(logo, 65));
    EXPECT_FALSE(row->moveView()->isVisible());
    EXPECT_FLOAT_EQ(logo->currStartTime, 11.25f);
    EXPECT_EQ(operations(t.undo), std::vector<std::string>({"undoTimeImageView:"}));
}

TEST(TimelineMove, OnTheMainRowAClipChangesPlacesPastTheNextMidpoint)
{
    Timeline t(std::string(), 800, 182, Timeline::Undo::Stack);
    threeClips(t);
    VRXtimeAxisView *row = t.row("AxisVideo");
    VRXtimeImageView *a = named(row, "A");
    dragItem(a, 20, {30, 80}, false);  // ghost at 60: on B's midpoint, not past it
    EXPECT_EQ(titles(row), Names({"A", "B", "C"}));
    EXPECT_TRUE(a->axisDragMoved);  // drawn as an empty placeholder
    mouse(a, QEvent::MouseMove, itemAt(a, 81));
    EXPECT_EQ(titles(row), Names({"B", "A", "C"}));
    EXPECT_DOUBLE_EQ(named(row, "B")->frameX(), 0);
    EXPECT_DOUBLE_EQ(a->frameX(), 40);
    EXPECT_EQ(row->moveView()->frame(), QRectF(61, 2, 40, 36));

    t.delegate.reports.clear();
    mouse(a, QEvent::MouseButtonRelease, itemAt(a, 81));
    EXPECT_FALSE(a->axisDragMoved);
    EXPECT_FLOAT_EQ(named(row, "B")->currStartTime, 0);
    EXPECT_FLOAT_EQ(a->currStartTime, 10);
    EXPECT_FLOAT_EQ(named(row, "C")->currStartTime, 20);
    EXPECT_EQ(t.delegate.reports, Reports({"dataChanged AxisVideo"}));
    EXPECT_EQ(t.stack.count(), 1);
    t.stack.undo();
    EXPECT_EQ(titles(row), Names({"A", "B", "C"}));
    t.stack.redo();
    EXPECT_EQ(titles(row), Names({"B", "A", "C"}));
}

TEST(TimelineMove, OnTheOverlayRowAMoveFollowsFreePlacement)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisVideoB");
    VRXtimeImageView *x = t.add("AxisVideoB", record("X", 0, 10));   // points 0 to 40
    VRXtimeImageView *y = t.add("AxisVideoB", record("Y", 30, 10));  // points 120 to 160
    dragItem(x, 20, {30, 100});  // into the free space: at 20 s
    EXPECT_FLOAT_EQ(x->currStartTime, 20);
    EXPECT_EQ(titles(row), Names({"X", "Y"}));
    dragItem(x, 100, {120, 150});  // its ghost's left edge on Y: put after Y
    EXPECT_FLOAT_EQ(x->currStartTime, 40);
    EXPECT_FLOAT_EQ(y->currStartTime, 30);
    EXPECT_EQ(titles(row), Names({"Y", "X"}));
    dragItem(x, 180, {170, 130});  // its ghost over Y's start: moved left to end where Y starts
    EXPECT_FLOAT_EQ(x->currStartTime, 20);
    EXPECT_EQ(titles(row), Names({"X", "Y"}));
    EXPECT_EQ(operations(t.undo),
              std::vector<std::string>({"undoTimeImageView:", "undoTimeImageView:", "undoTimeImageView:"}));
}

// ---- dragging out -----------------------------------------------------------------------

TEST(TimelineDragOut, EndingOutsideTheScrollViewPoofsAndRemovesTheItem)
{
    Timeline t(std::string(), 800, 182, Timeline::Undo::Stack);
    VRXtimeAxisView *row = t.row("AxisAudio");
    VRXtimeImageView *song = t.add("AxisAudio", record("Song", 10, 10, 2));  // points 40 to 80
    t.session.endPoint = screenRect(t.area).topLeft() - QPoint(30, 30);
    dragItem(song, 50, {60}, false);
    ASSERT_EQ(row->gestureState(), VRXtimeAxisView::kMoving);
    t.delegate.reports.clear();
    mouse(song, QEvent::MouseMove, outsideTheTimeline(song));

    ASSERT_EQ(t.session.starts, 1);
    EXPECT_EQ(t.session.source, row);
    EXPECT_EQ(t.session.formats, QStringList({kAudioType}));
    QMimeData sent;
    sent.setData(kAudioType, t.session.payload[kAudioType]);
    const timeaxis::Payload read = timeaxis::readPayload(&sent, {kAudioType});
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->nameStr, "Song");
    EXPECT_FLOAT_EQ(read.record->currStartTime, 10);
    EXPECT_EQ(read.record->dragimage.size(), song->size());
    EXPECT_TRUE(song->getDataInfo()->dragimage.isNull()) << "the item's own record carries no picture";
    // Half opaque, grabbed where it was pressed.
    EXPECT_EQ(t.session.picture.size(), song->size());
    EXPECT_EQ(qAlpha(t.session.picture.pixel(song->width() / 2, 1)), 127);
    EXPECT_EQ(t.session.hotSpot, QPoint(10, int(song->height() / 2.0)));
    EXPECT_EQ(t.session.actions, Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(row->parFrame(), screenRect(t.area));

    EXPECT_EQ(t.poof.count, 1);
    EXPECT_EQ(t.poof.at, t.session.endPoint);
    EXPECT_EQ(t.delegate.reports, Reports({"delete AxisAudio Song", "didDel AxisAudio"}));
    EXPECT_TRUE(row->getSubView().empty());
    EXPECT_EQ(row->gestureState(), VRXtimeAxisView::kDraggedOut);
    EXPECT_FALSE(song->axisDragMoved);

    // Undo brings back the same view, reported as added and current.
    ASSERT_EQ(t.stack.count(), 1);
    t.delegate.reports.clear();
    t.stack.undo();
    EXPECT_EQ(row->getSubView(), std::vector<VRXtimeImageView *>({song}));
    EXPECT_EQ(song->parent(), row);
    EXPECT_TRUE(song->isVisible());
    EXPECT_EQ(t.delegate.reports, Reports({"select Song", "added AxisAudio Song", "dataChanged AxisAudio"}));
    EXPECT_EQ(t.container->getCurrentView(), song);
    EXPECT_EQ(song->frame(), QRectF(40, 2, 40, 29));
    t.stack.redo();
    EXPECT_TRUE(row->getSubView().empty());
    EXPECT_EQ(t.poof.count, 1);
}

TEST(TimelineDragOut, EndingOnAnotherRowMovesTheItem)
{
    Timeline t(std::string(), 800, 182, Timeline::Undo::Stack);
    t.add("AxisVideo", record("A", 0, 10));
    t.add("AxisVideo", record("B", 10, 10));
    VRXtimeImageView *logo = t.add("AxisVideoB", record("Logo", 40, 8));  // points 160 to 192
    VRXtimeAxisView *main = t.row("AxisVideo");
    VRXtimeAxisView *overlay = t.row("AxisVideoB");
    const TimelineState before = stateOf(t);
    t.session.endPoint = screenRect(t.area).center();
    bool taken = false;
    t.session.during = [&](const QMimeData &data) {
        EXPECT_TRUE(overlay->isOwnDragRunning());
        taken = dragAndDrop(main, data, 50);  // left of B's midpoint
        return taken ? Qt::CopyAction : Qt::IgnoreAction;
    };
    dragItem(logo, 176, {182}, false);
    mouse(logo, QEvent::MouseMove, outsideTheTimeline(logo));
    EXPECT_TRUE(taken);
    EXPECT_FALSE(overlay->isOwnDragRunning());
    ASSERT_EQ(titles(main), Names({"A", "Logo", "B"}));
    EXPECT_FLOAT_EQ(named(main, "Logo")->currStartTime, 10);
    EXPECT_FLOAT_EQ(named(main, "B")->currStartTime, 18);
    EXPECT_TRUE(overlay->getSubView().empty());
    EXPECT_EQ(t.poof.count, 0);
    const TimelineState after = stateOf(t);

    // Two steps: undoing both restores both rows.
    ASSERT_EQ(t.stack.count(), 2);
    t.stack.undo();
    t.stack.undo();
    EXPECT_EQ(stateOf(t).rows, before.rows);
    EXPECT_EQ(overlay->getSubView(), std::vector<VRXtimeImageView *>({logo}));
    t.stack.redo();
    t.stack.redo();
    EXPECT_EQ(stateOf(t).rows, after.rows);
}

// The drag's only destination is its own row: refused, so nothing changes.
TEST(TimelineDragOut, EndingInsideRefusedChangesNothing)
{
    Timeline t(std::string(), 800, 182, Timeline::Undo::Stack);
    VRXtimeAxisView *row = t.row("AxisText");
    VRXtimeImageView *title = t.add("AxisText", record("Title", 5, 10, 5));  // points 20 to 60
    const TimelineState before = stateOf(t);
    t.session.endPoint = screenRect(t.area).center();
    bool entered = true, dropped = true;
    t.session.during = [&](const QMimeData &data) {
        entered = dragEnter(row, data, 100);
        dropped = row->performDragOperation(&data, QPointF(100, 10));
        return Qt::IgnoreAction;
    };
    dragItem(title, 40, {50}, false);
    mouse(title, QEvent::MouseMove, outsideTheTimeline(title));
    EXPECT_EQ(t.session.starts, 1);
    EXPECT_FALSE(entered);
    EXPECT_FALSE(dropped);
    EXPECT_FALSE(row->isHighlighted());
    EXPECT_EQ(stateOf(t).rows, before.rows);
    EXPECT_EQ(row->getSubView(), std::vector<VRXtimeImageView *>({title}));
    EXPECT_TRUE(row->isEnable());
    EXPECT_EQ(t.poof.count, 0);
    EXPECT_EQ(t.stack.count(), 0);
}

// ---- drops --------------------------------------------------------------------------------

// A 20 s audio record over "AxisAudio" holding 0-10 s and 22-30 s.
TEST(TimelineDrop, AudioTakesTheFreeRoomAtThePointer)
{
    struct Case {
        const char *name;
        double pointer;  // seconds
        float start, length;
    } cases[] = {
        {"on the first item", 5, 10, 12},
        {"at 14 s", 14, 14, 8},
        {"at 35 s", 35, 35, 20},
        {"on the last item", 25, 30, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t(std::string(), 800, 182, Timeline::Undo::Stack);
        VRXtimeAxisView *row = t.row("AxisAudio");
        t.add("AxisAudio", record("A", 0, 10, 2));
        t.add("AxisAudio", record("B", 22, 8, 2));
        std::shared_ptr<VRXtimeAxisDataInfo> song = record("Song", 0, 20, 2);
        song->dragimage = QImage(30, 10, QImage::Format_ARGB32);
        const std::unique_ptr<QMimeData> data = payload(kAudioType, *song);
        const double x = c.pointer * kPointsPerSecond;
        ASSERT_TRUE(dragEnter(row, *data, x));
        EXPECT_TRUE(row->isHighlighted());
        EXPECT_EQ(row->videoPbType(), kAudioType);
        EXPECT_EQ(row->dragRect(), QRectF(c.start * kPointsPerSecond, 2, c.length * kPointsPerSecond, 29));
        EXPECT_EQ(row->dragImage().size(), QSize(30, 10));
        EXPECT_FALSE(t.area.grab().isNull());  // draws the highlight
        ASSERT_TRUE(drop(row, *data, x));
        VRXtimeImageView *added = named(row, "Song");
        ASSERT_NE(added, nullptr);
        EXPECT_FLOAT_EQ(added->currStartTime, c.start);
        EXPECT_FLOAT_EQ(added->currTimeLen, c.length);
        EXPECT_TRUE(added->getDataInfo()->dragimage.isNull());
        EXPECT_FALSE(row->isHighlighted());
        EXPECT_EQ(t.delegate.reports, Reports({"added AxisAudio Song", "dataChanged AxisAudio"}));
        EXPECT_EQ(t.stack.count(), 1);
        EXPECT_EQ(row->getSubView().size(), 3u);
    }
}

TEST(TimelineDrop, RefusedPayloadsChangeNothing)
{
    VRXtimeAxisDataInfo song;
    song.nameStr = QStringLiteral("Song");
    song.type = VRXtimeAxisDataInfo::kAudio;
    song.currTimeLen = 20;
    struct Case {
        const char *name;
        QString type;
        QByteArray bytes;
    } cases[] = {
        {"no archive", kAudioType, QByteArray("not an archive at all")},
        {"another class", kAudioType,
         [] {
             VideoInfo video;
             return keyedarchive::archivedDataWithRootObject(&video);
         }()},
        {"a length that is no number", kAudioType,
         [&] {
             VRXtimeAxisDataInfo r;
             r.currTimeLen = std::numeric_limits<float>::quiet_NaN();
             return VRXtimeAxisDataInfo::objectToData(&r);
         }()},
        {"a type the row does not take", kTextType, VRXtimeAxisDataInfo::objectToData(&song)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t(std::string(), 800, 182, Timeline::Undo::Stack);
        VRXtimeAxisView *row = t.row("AxisAudio");
        t.add("AxisAudio", record("A", 0, 10, 2));
        const TimelineState before = stateOf(t);
        QMimeData data;
        data.setData(c.type, c.bytes);
        EXPECT_FALSE(dragEnter(row, data, 100));
        EXPECT_FALSE(row->isHighlighted());
        EXPECT_TRUE(row->dragRect().isNull());
        // The drop itself refuses it too.
        EXPECT_FALSE(row->performDragOperation(&data, QPointF(100, 10)));
        EXPECT_FALSE(row->dragEndTimer().isActive());
        EXPECT_EQ(stateOf(t), before);
        EXPECT_TRUE(t.delegate.reports.empty());
        EXPECT_EQ(t.stack.count(), 0);
    }
}

TEST(TimelineDrop, ASecondDropWithinHalfASecondIsRefused)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisAudio");
    const std::unique_ptr<QMimeData> data = payload(kAudioType, *record("Song", 0, 5, 2));
    ASSERT_TRUE(dragAndDrop(row, *data, 0));
    EXPECT_TRUE(row->dragEndTimer().isActive());
    EXPECT_TRUE(row->dragEndTimer().isSingleShot());
    EXPECT_EQ(row->dragEndTimer().interval(), 500);
    t.delegate.reports.clear();
    EXPECT_TRUE(dragEnter(row, *data, 100));
    EXPECT_FALSE(drop(row, *data, 100));
    EXPECT_FALSE(row->isHighlighted());
    EXPECT_EQ(row->getSubView().size(), 1u);
    EXPECT_TRUE(t.delegate.reports.empty());
    QTest::qWait(600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->dragEndTimer().isActive(); }, testsupport::kHangMs));
    EXPECT_TRUE(dragAndDrop(row, *data, 100));
    EXPECT_EQ(row->getSubView().size(), 2u);
}

TEST(TimelineDrop, AClipOnTheMainRowGoesBeforeOrAfterTheClipUnderThePointer)
{
    struct Case {
        const char *name;
        double x;
        Names order;
        float start;
    } cases[] = {
        {"left of B's midpoint", 50, {"A", "New", "B"}, 10},
        {"right of B's midpoint", 70, {"A", "B", "New"}, 20},
        {"left of A's midpoint", 10, {"New", "A", "B"}, 0},
        {"right of A's midpoint", 30, {"A", "New", "B"}, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        VRXtimeAxisView *main = t.row("AxisVideo");
        t.add("AxisVideo", record("A", 0, 10));  // points 0 to 40
        t.add("AxisVideo", record("B", 10, 10));  // points 40 to 80
        const std::unique_ptr<QMimeData> data = payload(kVideoType, *record("New", 0, 5));  // 20 points
        ASSERT_TRUE(dragAndDrop(main, *data, c.x));
        EXPECT_EQ(titles(main), c.order);
        EXPECT_FLOAT_EQ(named(main, "New")->currStartTime, c.start);
        EXPECT_FLOAT_EQ(named(main, "New")->currTimeLen, 5);
        EXPECT_EQ(t.delegate.reports, Reports({"added AxisVideo New", "dataChanged AxisVideo"}));
    }
    // The clips move aside while the drag hovers and close up when it leaves.
    Timeline t;
    VRXtimeAxisView *main = t.row("AxisVideo");
    VRXtimeImageView *a = t.add("AxisVideo", record("A", 0, 10));
    VRXtimeImageView *b = t.add("AxisVideo", record("B", 10, 10));
    const std::unique_ptr<QMimeData> data = payload(kVideoType, *record("New", 0, 5));
    ASSERT_TRUE(dragEnter(main, *data, 50));
    EXPECT_EQ(main->dragRect(), QRectF(40, 2, 20, 36));
    EXPECT_DOUBLE_EQ(a->frameX(), 0);
    EXPECT_DOUBLE_EQ(b->frameX(), 60);
    EXPECT_EQ(b->geometry().x(), 60);
    EXPECT_TRUE(dragMove(main, *data, 70));  // over the moved B, left of its midpoint
    EXPECT_EQ(main->dragRect(), QRectF(40, 2, 20, 36));
    EXPECT_TRUE(dragMove(main, *data, 95));  // right of it
    EXPECT_EQ(main->dragRect(), QRectF(80, 2, 20, 36));
    EXPECT_DOUBLE_EQ(b->frameX(), 40);
    dragLeave(main);
    EXPECT_FALSE(main->isHighlighted());
    EXPECT_DOUBLE_EQ(b->frameX(), 40);
    EXPECT_FLOAT_EQ(b->currStartTime, 10);
    EXPECT_TRUE(t.undo.entries().empty());
}

TEST(TimelineDrop, ATransitionEndsTheClipItLandsOn)
{
    struct Case {
        const char *name;
        double x;
        const char *clip;  // none: attaches nothing
    } cases[] = {
        {"over the right half of a clip", 30, "A"},
        {"over the left half of a later clip", 45, "A"},
        {"over the right half of the middle clip", 70, "B"},
        {"over the left half of the first clip", 5, nullptr},
        {"over the right half of the last clip", 110, nullptr},
        {"past the last clip", 300, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        threeClips(t);
        VRXtimeAxisView *main = t.row("AxisVideo");
        const std::unique_ptr<QMimeData> data = payload(kTransitionType, *transitionRecord(3));
        ASSERT_TRUE(dragEnter(main, *data, c.x));
        VRXmoveView *ghost = main->moveView();
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->isVisible(), true);
        ASSERT_TRUE(ghost->bgColor);
        EXPECT_EQ(*ghost->bgColor, QColor::fromRgbF(0.1f, 0.9f, 0.1f, 1));
        EXPECT_TRUE(main->dragRect().isNull());
        ASSERT_TRUE(drop(main, *data, c.x));
        EXPECT_FALSE(ghost->isVisible());
        if (!c.clip) {
            EXPECT_EQ(t.delegate.reports, Reports({"didAddTransition none"}));
            for (VRXtimeImageView *clip : main->getSubView())
                EXPECT_FLOAT_EQ(clip->transferLen, 0);
            EXPECT_TRUE(t.undo.entries().empty());
            continue;
        }
        EXPECT_EQ(t.delegate.reports, Reports({std::string("didAddTransition ") + c.clip}));
        VRXtimeImageView *clip = named(main, c.clip);
        EXPECT_FLOAT_EQ(clip->transferLen, 3);
        EXPECT_EQ(clip->getDataInfo()->transitionID, 90007);
        EXPECT_EQ(clip->getDataInfo()->transitionInstanceID, 0);
        EXPECT_EQ(operations(t.undo), std::vector<std::string>({"deleteTranOfView:"}));
    }
    // Over a clip that has a transition: the delegate hears of it first.
    Timeline t;
    std::shared_ptr<VRXtimeAxisDataInfo> a = record("A", 0, 10);
    a->transitionID = 90001;
    a->transitionTimeLen = 2;
    t.add("AxisVideo", a);
    t.add("AxisVideo", record("B", 10, 10));
    const std::unique_ptr<QMimeData> data = payload(kTransitionType, *transitionRecord(3));
    ASSERT_TRUE(dragAndDrop(t.row("AxisVideo"), *data, 30));
    EXPECT_EQ(t.delegate.reports, Reports({"willDeleteTransfer A", "didAddTransition A"}));
    EXPECT_FLOAT_EQ(named(t.row("AxisVideo"), "B")->currStartTime, 7);
}

// A clip split in two: a transition dropped on the right half of the right
// part ends the right part, also where the transition is longer than that
// part (its ghost then reaches back over the left part).
TEST(TimelineDrop, ATransitionOnTheRightPartOfASplitClipEndsThatPart)
{
    for (float splitAt : {6.0f, 8.5f}) {
        SCOPED_TRACE(splitAt);
        Timeline t;
        t.add("AxisVideo", record("A", 0, 10));
        t.add("AxisVideo", record("B", 10, 10));
        VRXtimeAxisView *main = t.row("AxisVideo");
        VRXtimeImageView *a = named(main, "A");
        t.container->selectItemView(a);
        t.container->setCurrTime(splitAt);
        t.container->setTrim(1);
        ASSERT_EQ(main->getSubView().size(), 3u);
        VRXtimeImageView *left = main->getSubView()[0];
        VRXtimeImageView *right = main->getSubView()[1];
        ASSERT_FLOAT_EQ(right->currStartTime, splitAt);
        const std::unique_ptr<QMimeData> data = payload(kTransitionType, *transitionRecord(3));
        const double x = right->frameX() + right->frameWidth() * 0.75;
        t.delegate.reports.clear();
        ASSERT_TRUE(dragAndDrop(main, *data, x));
        EXPECT_GT(right->transferLen, 0);
        EXPECT_EQ(right->getDataInfo()->transitionID, 90007);
        EXPECT_FLOAT_EQ(left->transferLen, 0);
        EXPECT_EQ(left->getDataInfo()->transitionID, 0);
    }
}

// Transitions dropped one after the other on the middles of the first and
// the second of three clips, as a person does: each lands on its clip. The
// first one's transition makes the second clip start inside the first, and a
// long one reaches past the second clip's middle; that middle belongs to the
// second clip all the same. The drops are at the middles of the clips' views
// (their places on screen) and a point to the right, at several zoom steps,
// clip and transition lengths; a transition as long as the clip before it
// puts the second clip over the first whole.
TEST(TimelineDrop, TransitionsDroppedOnTheMiddlesOfTwoClipsLandOnEach)
{
    for (float clip : {2.0f, 3.0f, 5.0f, 10.0f})
        for (float transition : {1.0f, 2.0f, 3.0f})
            for (int step : {0, 30, 48}) {
                SCOPED_TRACE(testing::Message() << clip << " s clips, a " << transition << " s transition, zoom step "
                                                << step);
                Timeline t;
                t.container->setSetp(step);
                for (const char *name : {"A", "B", "C"})
                    t.add("AxisVideo", record(name, float(name[0] - 'A') * clip, clip));
                VRXtimeAxisView *main = t.row("AxisVideo");
                const std::unique_ptr<QMimeData> data = payload(kTransitionType, *transitionRecord(transition));
                // Right of the middle of the clip's view by `off` points.
                const auto middle = [](VRXtimeImageView *view, double off) {
                    return QRectF(view->geometry()).center().x() + off;
                };
                VRXtimeImageView *a = named(main, "A");
                VRXtimeImageView *b = named(main, "B");
                ASSERT_TRUE(dragAndDrop(main, *data, middle(a, 1)));
                ASSERT_GT(a->transferLen, 0);
                main->setDragend();  // the half-second block of a second drop is tested above
                t.delegate.reports.clear();
                ASSERT_TRUE(dragAndDrop(main, *data, middle(b, 1)));
                EXPECT_EQ(t.delegate.reports, Reports({"didAddTransition B"}));
                EXPECT_GT(b->transferLen, 0);
                EXPECT_EQ(b->getDataInfo()->transitionID, 90007);
            }
}

// ---- screenshots ------------------------------------------------------------------------

TEST(TimelineLook, DropMarkerAndMoveInProgress)
{
    Timeline t(CUTDESK_TIMELINE_SKIN, 800, 182, Timeline::Undo::Stack);
    threeClips(t);
    t.add("AxisAudio", record("Song.mp3", 0, 10, 2));
    t.add("AxisAudio", record("Drums.mp3", 22, 8, 2));
    t.add("AxisText", record("Opening title", 3, 12, 5));
    // A 20 s audio record hovering at 5 s: its marker after the first item, 12 s long.
    std::shared_ptr<VRXtimeAxisDataInfo> song = record("Bass.mp3", 0, 20, 2);
    QImage picture(160, 30, QImage::Format_ARGB32);
    picture.fill(QColor(60, 170, 90));
    song->dragimage = picture;
    const std::unique_ptr<QMimeData> audio = payload(kAudioType, *song);
    VRXtimeAxisView *audioRow = t.row("AxisAudio");
    ASSERT_TRUE(dragEnter(audioRow, *audio, 20));
    // A clip hovering over the main row, between A and B.
    const std::unique_ptr<QMimeData> clip = payload(kVideoType, *record("New.mov", 0, 6));
    VRXtimeAxisView *main = t.row("AxisVideo");
    const QImage marker = t.area.grab().toImage();
    saveShot(marker, "timeline-drop-marker.png");
    dragLeave(audioRow);
    ASSERT_TRUE(dragEnter(main, *clip, 30));
    saveShot(t.area.grab().toImage(), "timeline-drop-marker-main.png");
    dragLeave(main);

    // A moved past B: A's place is an empty outline, its ghost follows the pointer.
    VRXtimeImageView *a = named(main, "A");
    dragItem(a, 20, {30, 84}, false);
    ASSERT_EQ(titles(main), Names({"B", "A", "C"}));
    const QImage moving = t.area.grab().toImage();
    saveShot(moving, "timeline-main-row-move.png");
    QImage large(moving.size() * 2, QImage::Format_ARGB32);
    large.fill(Qt::black);
    {
        QPainter painter(&large);
        painter.scale(2, 2);
        painter.drawImage(0, 0, moving);
    }
    saveShot(large, "timeline-main-row-move-2x.png");
    mouse(a, QEvent::MouseButtonRelease, itemAt(a, 84));
}
